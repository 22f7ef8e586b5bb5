// The one-shot powers and the tornado form: strikes inside the window only, never on the robot, one strike
// per run, the start guards, the ground smash's late end, CheckAttacks and the tornado meter.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "character/RobotController.h"
#include "combat/Health.h"
#include "combat/IHitable.h"
#include "combat/PowerAbilities.h"
#include "combat/PowerCallBacks.h"
#include "combat/TornadoAbility.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/runtime/Transform.h"
#include "tests/support/HeadlessWorld.h"

namespace mc::test {
namespace {

// Counts strikes whatever their amount, since these tests ask how often and whom a power hits, not
// how hard.
class PowerTestTarget : public Component, public IHitable {
 public:
  int hits = 0;
  void ApplyDamage(float /*amount*/, bool /*fire*/) override { ++hits; }
};

// At one second, a state's normalized time equals the seconds spent in it, so the windows below
// can be read either way.
constexpr float kPowerClipLength = 1.0f;

// One power under test: how to add its ability and state, and how to press its button.
struct PowerCase {
  const char* name;
  const char* state;
  // The part of the state, in normalized time, in which the strike must fall. The tests add a
  // small margin on both sides.
  float window_start, window_end;
  // Returns the base type, so one PowerWorld can drive all five abilities alike.
  std::function<OneShotPowerAbility&(GameObject&)> add_ability;
  std::function<void(AnimatorState&)> add_behaviour;
  std::function<void(InputModel&)> press;
};

// Built once and kept for the whole run, because PowerWorld holds a reference to its case. Other
// tests pick thunder as entry 0 and the ground smash as entry 4, so changing the order changes
// what they test.
const std::vector<PowerCase>& PowerCases() {
  static const std::vector<PowerCase> cases = {
      {"thunder", "Thunder", 0.2f, 0.8f,
       [](GameObject& o) -> OneShotPowerAbility& { return o.AddComponent<ThunderAttackAbility>(); },
       [](AnimatorState& s) { s.AddBehaviour<ThunderAttackCallBack>(); },
       [](InputModel& m) { m.thunderAttack = true; }},
      {"shark", "Shark", 0.45f, 0.6f,
       [](GameObject& o) -> OneShotPowerAbility& { return o.AddComponent<SharkAttackAbility>(); },
       [](AnimatorState& s) { s.AddBehaviour<SharkAttackCallBack>(); },
       [](InputModel& m) { m.sharkAttack = true; }},
      {"run smash", "RunSmash", 0.35f, 0.6f,
       [](GameObject& o) -> OneShotPowerAbility& { return o.AddComponent<RunAttckAbility>(); },
       [](AnimatorState& s) { s.AddBehaviour<RunSmashAttackCallBack>(); },
       [](InputModel& m) { m.runAttack = true; }},
      {"tornado attack", "Tornado", 0.74f, 0.9f,
       [](GameObject& o) -> OneShotPowerAbility& { return o.AddComponent<TornadoAttackAbility>(); },
       [](AnimatorState& s) { s.AddBehaviour<TornadoAttackCalBack>(); },
       [](InputModel& m) { m.tornadoAttack = true; }},
      {"ground smash", "HulkSmash", 0.5f, 0.7f,
       [](GameObject& o) -> OneShotPowerAbility& { return o.AddComponent<HulkSmashAbility>(); },
       [](AnimatorState& s) { s.AddBehaviour<HulkSmashAnimatioCallBack>(); },
       [](InputModel& m) { m.hulkSmash = true; }},
  };
  return cases;
}

// A robot with its own health, one power and its one-second state, a target 10 m away and one 25 m away.
class PowerWorld {
 public:
  // The state and its behaviour are added to the controller asset before the Animator is created
  // from it, and the power is listed with the controller before the first step.
  explicit PowerWorld(const PowerCase& c) : power_case(c) {
    // Event handlers are shared by the whole process, so those left by an earlier test are dropped
    // before this robot is built.
    KVL::EventManager::ClearAll();
    world.engine.AddSystem<PhysicsWorld>(world.engine);
    AnimationSystem::Install(world.engine);
    auto controller_asset = AnimatorController::Create("PowerRobot");
    AnimatorControllerLayer& base = controller_asset->AddLayer("Base");
    base.AddState("Idle");
    AnimatorState& state = base.AddState(c.state, AnimationClip::Create(c.state, kPowerClipLength, false));
    c.add_behaviour(state);
    // Leaves for Idle when the clip has played once, with no blend, so the state ends at
    // normalized time 1.
    state.AddTransition("Idle").WithExitTime(1.0f).WithFixedDuration(0.0f);

    robot = &world.Create("Robot");
    robot->AddComponent<BoxCollider>(Vec3(2.0f));
    own_health = &robot->AddComponent<Health>();
    animator = &robot->AddComponent<Animator>(controller_asset);
    controller = &robot->AddComponent<RobotController>();
    controller->mAnimator = RefOf(*animator);
    // Set by hand because a robot in the air may not start a power, as the guards test shows.
    controller->isGrounded = true;
    power = &c.add_ability(*robot);
    controller->allAbilities = {RefOf<CharacterAbility>(*power)};
    power->OnAttackComplete.Add([this] { ++completions; });
    near_target = &Target("Near", {10.0f, 0.0f, 0.0f});
    far_target = &Target("Far", {0.0f, 0.0f, 25.0f});
    world.Step();
  }
  // Runs before the members are destroyed, so no event handler outlives the robot it belongs to.
  ~PowerWorld() { KVL::EventManager::ClearAll(); }

  PowerTestTarget& Target(const char* name, Vec3 at) {
    GameObject& o = world.Create(name);
    o.GetTransform().SetPosition(at);
    o.AddComponent<BoxCollider>(Vec3(1.0f));
    return o.AddComponent<PowerTestTarget>();
  }

  // A fresh InputModel each frame means a button counts as held only while pressed is true. Input
  // goes in before the step, so the step of the same frame already sees the press.
  void Frame(bool pressed) {
    InputModel m;
    if (pressed) power_case.press(m);
    controller->Input(m);
    world.Step();
  }
  // Turns seconds into steps of 1/60 s. The added 0.5 rounds to the nearest frame, so a product
  // that lands just below a whole number does not lose one: 1.2 s gives 72 frames.
  void Seconds(float s, bool pressed = false) {
    for (int i = 0; i < static_cast<int>(s * 60.0f + 0.5f); ++i) Frame(pressed);
  }
  float StateTime() const { return animator->GetCurrentStateInfo(0).normalized_time; }
  bool InPowerState() const { return animator->GetCurrentStateInfo(0).name == power_case.state; }

  const PowerCase& power_case;
  HeadlessWorld world;
  GameObject* robot = nullptr;
  Health* own_health = nullptr;
  Animator* animator = nullptr;
  RobotController* controller = nullptr;
  OneShotPowerAbility* power = nullptr;
  PowerTestTarget* near_target = nullptr;
  PowerTestTarget* far_target = nullptr;
  int completions = 0;
};

// Runs each power through four stretches: the cross-fade into its state, the time before the
// window, the window with the button held, and one more second with it released.
TEST(PowerAbilitiesTest, EachPowerStrikesOnceInsideItsWindowAndNeverItsRobot) {
  for (const PowerCase& c : PowerCases()) {
    PowerWorld w(c);
    w.Frame(true);
    ASSERT_TRUE(w.power->Running()) << c.name;
    // The limit of ten frames makes a power whose state never starts fail the next assertion
    // instead of looping forever.
    for (int i = 0; i < 10 && !w.InPowerState(); ++i) w.Frame(false);  // the short cross-fade
    ASSERT_TRUE(w.InPowerState()) << c.name;
    // Up to the window: nothing struck yet.
    while (w.InPowerState() && w.StateTime() < c.window_start - 0.03f) {
      // The loop stops 0.03 before the window, which is nearly two frames. For thunder, whose
      // window starts at 0.2, the last check is made below 0.17, so a strike at the very start of
      // the window cannot upset it.
      EXPECT_EQ(w.near_target->hits, 0) << c.name << " at " << w.StateTime();
      w.Frame(false);
    }
    // Pressing again during the run neither restarts it nor strikes twice.
    while (w.InPowerState() && w.StateTime() < c.window_end + 0.05f) w.Frame(true);
    EXPECT_EQ(w.near_target->hits, 1) << c.name;
    // One more second with the button released would reveal a late or repeated strike.
    w.Seconds(1.0f);
    EXPECT_EQ(w.near_target->hits, 1) << c.name;
    // One target at 10 m is struck and one at 25 m is not, which puts the reach of all five powers
    // between the two.
    EXPECT_EQ(w.far_target->hits, 0) << c.name;
    // The robot stands at the centre of its own strike with a collider and a Health, so it would
    // lose health if the strike did not leave it out.
    EXPECT_FLOAT_EQ(w.own_health->currentHealth, w.own_health->maxHealth) << c.name;
  }
}

TEST(PowerAbilitiesTest, APressAfterTheEndStartsANewStrikeAtOnce) {
  const PowerCase& thunder = PowerCases()[0];
  PowerWorld w(thunder);
  w.Frame(true);
  // 1.2 s covers the short cross-fade and the one-second clip, so the run is over and has reported
  // its end once.
  w.Seconds(1.2f);
  EXPECT_FALSE(w.power->Running());
  EXPECT_EQ(w.completions, 1);
  w.Frame(true);
  EXPECT_TRUE(w.power->Running());
  w.Seconds(1.2f);
  // The count covers both runs, one strike each.
  EXPECT_EQ(w.near_target->hits, 2);
}

// Counts from a single press held throughout: the clip ends a little after 1 s, so the run should
// end a little after 3 s.
TEST(PowerAbilitiesTest, GroundSmashEndsTwoSecondsAfterItsAnimationAndRepeatsWhileHeld) {
  const PowerCase& smash = PowerCases()[4];
  PowerWorld w(smash);
  w.Seconds(1.1f, true);  // the animation is over
  EXPECT_TRUE(w.power->Running());
  EXPECT_EQ(w.near_target->hits, 1);
  // About 2.9 s in, the first run is still waiting out its two seconds, so the held button has not
  // caused a second strike.
  w.Seconds(1.8f, true);
  EXPECT_EQ(w.near_target->hits, 1);
  // About 3.5 s in, the second run is under way but has not reached its window, which opens
  // halfway through the clip.
  w.Seconds(0.6f, true);  // 2 s after the exit it ends, and the held button starts the next
  EXPECT_TRUE(w.power->Running());
  // About 4.5 s in, the second strike has fallen. A third run could not start before roughly 6 s,
  // so the count is exactly 2.
  w.Seconds(1.0f, true);
  EXPECT_EQ(w.near_target->hits, 2);
}

TEST(PowerAbilitiesTest, GuardsConsumeThePressInTheAirWithLasersOrDuringAnAction) {
  // Each round sets one blocker on an otherwise ready robot, so every guard is shown to be enough
  // by itself.
  for (int guard = 0; guard < 3; ++guard) {
    PowerWorld w(PowerCases()[0]);
    if (guard == 0) w.controller->isGrounded = false;
    if (guard == 1) w.controller->lazerEyeActive = true;
    if (guard == 2) w.controller->customAction = true;
    w.Frame(true);
    EXPECT_FALSE(w.power->Running()) << "guard " << guard;
    w.controller->isGrounded = true;
    w.controller->lazerEyeActive = false;
    w.controller->customAction = false;
    // All blockers are lifted and nothing is pressed, so a press remembered from the frame before
    // would start the power now.
    w.Frame(false);  // the press was not kept
    EXPECT_FALSE(w.power->Running()) << "guard " << guard;
  }
}

// The powers are looked at in the order thunder, shark, run, and one call ends at most one of
// them. Two stuck attacks therefore need two calls.
TEST(PowerAbilitiesTest, CheckAttacksEndsOnlyTheFirstStuckAttack) {
  HeadlessWorld world;
  GameObject& robot = world.Create("Robot");
  auto& thunder = robot.AddComponent<ThunderAttackAbility>();
  auto& shark = robot.AddComponent<SharkAttackAbility>();
  auto& run = robot.AddComponent<RunAttckAbility>();
  GameObject& manager = world.Create("GameManager");
  GameManager& gm = manager.AddComponent<GameManager>();
  // The manager reaches the robot's abilities through this reference, so it is set before
  // CheckAttacks is called.
  gm.RobotPlayer = robot.GetRef();
  world.Step();
  // The flags are raised directly, with no animation behind them that could ever lower them. This
  // is what a stuck attack looks like.
  shark.sharkAttack = true;
  run.runAttack = true;
  gm.CheckAttacks();
  EXPECT_FALSE(thunder.tunderAttack);
  EXPECT_FALSE(shark.sharkAttack);
  EXPECT_TRUE(run.runAttack);
  gm.CheckAttacks();
  EXPECT_FALSE(run.runAttack);
}

// ---------------------------------------------------------------------------------------------------------

class TornadoWorld {
 public:
  // Builds a robot with two children, the spinning form that starts hidden and the normal body.
  // The tornado swaps which of them is active.
  TornadoWorld() {
    KVL::EventManager::ClearAll();
    robot = &world.Create("Robot");
    controller = &robot->AddComponent<RobotController>();
    controller->isGrounded = true;
    tornado = &robot->AddComponent<TornadoAbility>();
    // The size of the meter, set before the first step so that the tornado starts with a full one.
    tornado->torandoTimer = 10.0f;
    GameObject& spin = world.engine.CreateObject("Tornado", &robot->GetTransform());
    spin.SetActive(false);
    body = &world.engine.CreateObject("Body", &robot->GetTransform());
    tornado->tornadoPower = spin.GetRef();
    tornado->actualPlayer = body->GetRef();
    controller->allAbilities = {RefOf<CharacterAbility>(*tornado)};
    // Records each on and off report in order, so a test can also tell that an ignored press sent
    // none.
    KVL::EventManager::onTorandoChangeEvent.Add([this](bool on) { changes.push_back(on); });
    world.Step();
  }
  // The handler above captures this object. Left registered, it would write into a destroyed
  // vector at the next tornado event.
  ~TornadoWorld() { KVL::EventManager::ClearAll(); }

  void Frame(bool press) {
    InputModel m;
    m.tornadoInput = press;
    controller->Input(m);
    world.Step();
  }
  // Seconds until the tornado ends by itself (at most the limit).
  float RunUntilOff(float limit) {
    int frames = 0;
    // Stops at the limit as well, so a tornado that never ends gives back about the limit and
    // fails the comparison instead of hanging the run.
    while (tornado->IsDoingTornado() && frames < limit * 60.0f) {
      Frame(false);
      ++frames;
    }
    return frames / 60.0f;
  }

  HeadlessWorld world;
  GameObject* robot = nullptr;
  GameObject* body = nullptr;
  RobotController* controller = nullptr;
  TornadoAbility* tornado = nullptr;
  std::vector<bool> changes;
};

// The meter drains by one per second and the tornado ends at 2, not at 0, so a full meter of 10
// lasts 8 seconds.
TEST(TornadoAbilityTest, AFullMeterOfTenRunsEightSecondsAndRechargesByFrameTime) {
  TornadoWorld w;
  w.Frame(true);
  ASSERT_TRUE(w.tornado->IsDoingTornado());
  EXPECT_TRUE(w.controller->isTornadoActive);
  EXPECT_FALSE(w.body->ActiveSelf());
  EXPECT_TRUE(w.tornado->tornadoPower->ActiveSelf());
  // The tolerance of 0.05 s is three frames, room for the rounding of some 480 small subtractions.
  EXPECT_NEAR(w.RunUntilOff(20.0f), 8.0f, 0.05f);
  EXPECT_FALSE(w.controller->isTornadoActive);
  EXPECT_TRUE(w.body->ActiveSelf());

  // Below 5 a press does nothing; three seconds of recharge from 2 are enough.
  for (int i = 0; i < 60 * 2; ++i) w.Frame(false);
  // Two seconds of recharge bring the meter from 2 to about 4, still under the 5 a start needs.
  w.Frame(true);
  EXPECT_FALSE(w.tornado->IsDoingTornado());
  // One more second reaches about 5. The two extra frames cover a float sum that lands just short.
  for (int i = 0; i < 60 * 1 + 2; ++i) w.Frame(false);
  w.Frame(true);
  EXPECT_TRUE(w.tornado->IsDoingTornado());
  w.Frame(true);  // a second press ends it
  EXPECT_FALSE(w.tornado->IsDoingTornado());
  // Two runs give two pairs. The press refused at 4 has left no entry.
  EXPECT_EQ(w.changes, (std::vector<bool>{true, false, true, false}));
}

// Death has to undo the whole swap, or the robot would stay invisible with its controller still
// flagged as a tornado.
TEST(TornadoAbilityTest, DeathDuringATornadoShowsTheBodyAndReportsItOff) {
  TornadoWorld w;
  w.Frame(true);
  w.tornado->OnDead();
  EXPECT_FALSE(w.tornado->IsDoingTornado());
  EXPECT_FALSE(w.controller->isTornadoActive);
  EXPECT_TRUE(w.body->ActiveSelf());
  EXPECT_FALSE(w.tornado->tornadoPower->ActiveSelf());
  EXPECT_EQ(w.changes.back(), false);
}

// One second of recharge on a full meter would reach 11 if it were not capped.
TEST(TornadoAbilityTest, TheMeterIsHeldToItsFullValue) {
  TornadoWorld w;
  for (int i = 0; i < 60; ++i) w.Frame(false);
  EXPECT_FLOAT_EQ(w.tornado->tornadoLocalTimer, 10.0f);
}

}  // namespace
}  // namespace mc::test
