// RobotController: the order of the ability fan-out, flags seen within and across steps, death and heal,
// the health wiring, disabling, and the vertical stop on contact.
#include "character/RobotController.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "character/CharacterAbility.h"
#include "combat/Health.h"
#include "core/EventManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "tests/support/HeadlessWorld.h"

namespace mc {
namespace {

// Writes "<label> <hook>" for every call; can set or read one shared flag in its physics step.
class JournalAbility : public CharacterAbility {
 public:
  JournalAbility(test::Journal& journal, std::string label) : journal_(journal), label_(std::move(label)) {}

  // The ability records the flag before it raises it, so its own entry shows what the abilities
  // ahead of it in the list left behind.
  bool sets_aiming = false;
  std::vector<bool> aiming_seen;  // isAiming as seen in each FixedUpdateSteps
  // Starts at a non-zero value so that a collision hook that never ran cannot pass for a cancelled
  // climb.
  Vec3 velocity_at_contact{-1.0f};

  // The base call stores the controller that Controller() returns. Until it has run, the other
  // hooks may get null, which is why they test for it.
  void InitAbility(RobotController& controller) override {
    CharacterAbility::InitAbility(controller);
    Note("init");
  }
  void UpdateSteps() override { Note("update"); }
  void FixedUpdateSteps() override {
    Note("fixed");
    if (RobotController* c = Controller()) {
      aiming_seen.push_back(c->isAiming);
      if (sets_aiming) c->isAiming = true;
    }
  }
  void UpdateAnimator() override { Note("animator"); }
  void OnCollisonEnterSteps(const Collision&) override {
    Note("collision");
    // Reads the speed inside the hook, so the test learns whether the controller had already
    // stopped the climb when it passed the contact on.
    if (RobotController* c = Controller())
      if (RigidBody* body = c->BodyRigid()) velocity_at_contact = body->Velocity();
  }
  // The label tells whether InitAbility had run by the time death arrived.
  void OnDead() override { Note(Controller() ? "dead" : "dead-uninitialised"); }

 private:
  void Note(const char* hook) { journal_.Add(label_ + " " + hook); }
  test::Journal& journal_;
  std::string label_;
};

// Holds just the two parameters the death tests read. No transition is added that could consume
// the trigger, so it stays readable after it is set.
std::shared_ptr<AnimatorController> DeathController() {
  auto c = AnimatorController::Create("Robot");
  c->AddBool("isDead").AddTrigger("death");
  c->AddLayer("Base").AddState("Idle");
  return c;
}

class RobotControllerTest : public ::testing::Test {
 protected:
  // The events are static and outlive a test, so they are cleared on both sides of it. Handlers
  // from an earlier test would otherwise run here too.
  RobotControllerTest() {
    KVL::EventManager::ClearAll();
    robot.SetActive(false);  // wired while hidden, so the controller subscribes to the wired health
    health = &robot.AddComponent<Health>();
    animator = &robot.AddComponent<Animator>(DeathController());
    controller = &robot.AddComponent<RobotController>();
    controller->playerHealth = RefOf(*health);
    controller->mAnimator = RefOf(*animator);
    // Created in the reverse of list order, so creation order cannot pass for list order.
    c_ = &robot.AddComponent<JournalAbility>(journal, "C");
    b_ = &robot.AddComponent<JournalAbility>(journal, "B");
    a_ = &robot.AddComponent<JournalAbility>(journal, "A");
    // The list order A, B, C is what the journal expectations rely on.
    for (JournalAbility* ability : {a_, b_, c_}) controller->allAbilities.push_back(RefOf<CharacterAbility>(*ability));
  }
  ~RobotControllerTest() override { KVL::EventManager::ClearAll(); }

  // Called by each test once its own wiring is done. Showing the robot does not initialise the
  // abilities; the first world.Step() does that.
  void Show() { robot.SetActive(true); }

  test::Journal journal;  // before the world: abilities write into it while the engine shuts down
  test::HeadlessWorld world;
  // Built from world, so it has to stay declared below it.
  GameObject& robot = world.Create("Robot");
  Health* health = nullptr;
  Animator* animator = nullptr;
  RobotController* controller = nullptr;
  JournalAbility* a_ = nullptr;
  JournalAbility* b_ = nullptr;
  JournalAbility* c_ = nullptr;
};

TEST_F(RobotControllerTest, AStepRunsEveryFixedStepInListOrderBeforeAnyAnimatorUpdate) {
  Show();
  world.Step();
  // A plain frame gives init and update only. The fixed and animator hooks wait for Input().
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"A init", "B init", "C init", "A update", "B update", "C update"}));

  journal.lines.clear();
  controller->Input(InputModel{});
  // Two full passes, not one pass per ability: A's animator hook already sees whatever C changed
  // in its fixed step.
  EXPECT_EQ(journal.lines,
            (std::vector<std::string>{"A fixed", "B fixed", "C fixed", "A animator", "B animator", "C animator"}));
}

TEST_F(RobotControllerTest, InputBeforeInitialisationIsStoredButRunsNoAbility) {
  Show();
  InputModel model;
  model.jumpInput = true;
  model.horizontal = 0.5f;
  // No frame has run since Show(), so the abilities are not initialised yet.
  controller->Input(model);
  EXPECT_TRUE(controller->actualInput.jumpInput);
  EXPECT_FLOAT_EQ(controller->actualInput.horizontal, 0.5f);
  EXPECT_TRUE(journal.lines.empty());
}

TEST_F(RobotControllerTest, AFlagSetInAStepIsSeenLaterInThatStepAndEarlierOnlyInTheNext) {
  // B sits in the middle of the list: A reads the flag before B raises it, C after.
  b_->sets_aiming = true;
  Show();
  world.Step();
  controller->Input(InputModel{});
  EXPECT_EQ(a_->aiming_seen, std::vector<bool>{false});
  EXPECT_EQ(c_->aiming_seen, std::vector<bool>{true});
  // The controller does not reset the flag between inputs, so A's second reading is true while its
  // first was false.
  controller->Input(InputModel{});
  EXPECT_EQ(a_->aiming_seen, (std::vector<bool>{false, true}));
}

TEST_F(RobotControllerTest, DeathBeforeTheFirstFrameReachesEveryAbilityAndSetsTheDeathTrigger) {
  int died_events = 0;
  // The handler refers to a local of this test, so the destructor's ClearAll() must drop it before
  // another test raises the event.
  KVL::EventManager::onPlayerDied.Add([&died_events] { ++died_events; });
  Show();
  // No frame has run, yet the fan-out still goes through the whole list. Skipping uninitialised
  // abilities here would lose the death for them.
  controller->OnDead(false);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"A dead-uninitialised", "B dead-uninitialised",
                                                     "C dead-uninitialised"}));
  EXPECT_TRUE(controller->isDead);
  EXPECT_TRUE(animator->GetBool("isDead"));
  EXPECT_TRUE(animator->GetBool("death"));
  EXPECT_EQ(died_events, 1);
}

TEST_F(RobotControllerTest, HealClearsDeathOnTheControllerAndTheAnimator) {
  Show();
  world.Step();
  controller->OnDead(true);
  controller->OnHeal();
  EXPECT_FALSE(controller->isDead);
  EXPECT_FALSE(animator->GetBool("isDead"));
  // The trigger has to be cleared along with the flag, or a death left pending could still play
  // after the heal.
  EXPECT_FALSE(animator->GetBool("death"));
}

TEST_F(RobotControllerTest, TheHealthEventsDriveDeathAndHealUntilTheControllerIsDisabled) {
  Show();
  world.Step();
  // One hit worth the full health kills at once. The controller is not called directly; it hears
  // of it through the health events.
  health->ApplyDamage(health->maxHealth, false);
  EXPECT_TRUE(controller->isDead);
  EXPECT_TRUE(journal.Has("A dead"));
  EXPECT_TRUE(journal.Has("C dead"));
  health->HealPlayer();
  EXPECT_FALSE(controller->isDead);

  // Disabling ends the subscription, so the same lethal hit now leaves isDead alone.
  controller->SetEnabled(false);
  health->ApplyDamage(health->maxHealth, false);
  EXPECT_FALSE(controller->isDead);
  controller->SetEnabled(true);
  // Health took the last hit while the controller was not listening. Healing first makes the next
  // full hit a new death, which the renewed subscription must deliver.
  health->HealPlayer();
  health->ApplyDamage(health->maxHealth, false);
  EXPECT_TRUE(controller->isDead);
}

TEST_F(RobotControllerTest, DisablingDropsACustomActionAndKeepsTheOtherFlags) {
  Show();
  world.Step();
  controller->customAction = true;
  controller->isFlying = true;
  controller->isAiming = true;
  // Only the custom action is dropped; flying and aiming must survive a disable.
  controller->SetEnabled(false);
  EXPECT_FALSE(controller->customAction);
  EXPECT_TRUE(controller->isFlying);
  EXPECT_TRUE(controller->isAiming);
}

// A body rising sideways into a wall: the contact itself would not stop its climb.
TEST(RobotControllerContactTest, EnteringAnyCollisionCancelsTheUpwardSpeedAndKeepsTheSideways) {
  // Declared before the world for the same reason as in the fixture: the ability keeps a reference
  // to it.
  test::Journal journal;
  test::HeadlessWorld world(Time::kFixedStep);
  world.engine.AddSystem<PhysicsWorld>(world.engine);
  // Without gravity, only the contact or the controller can change the vertical speed.
  PhysicsWorld::Of(world.engine)->SetGravity(Vec3(0.0f));
  GameObject& wall = world.Create("Wall");
  wall.GetTransform().SetPosition({2.0f, 0.0f, 0.0f});
  // The near face is at x = 2 - 0.5 = 1.5. The wall reaches 40 m each way along z, so it also
  // stands in front of the twin at z = 20.
  wall.AddComponent<BoxCollider>(Vec3(1.0f, 40.0f, 80.0f));

  // Boxes are made hidden so that everything is wired before they are activated. With rotation
  // frozen, the hit cannot turn their speed into spin.
  auto rising_box = [&world](const std::string& name, float z) -> GameObject& {
    GameObject& o = world.Create(name);
    o.SetActive(false);
    o.GetTransform().SetPosition({0.0f, 0.0f, z});
    o.AddComponent<BoxCollider>(Vec3(1.0f));
    RigidBody& body = o.AddComponent<RigidBody>();
    body.SetConstraints(BodyConstraints::FreezeRotation);
    return o;
  };
  GameObject& robot = rising_box("Robot", 0.0f);
  RobotController& controller = robot.AddComponent<RobotController>();
  controller.mRidibody = RefOf(*robot.GetComponent<RigidBody>());
  JournalAbility& ability = robot.AddComponent<JournalAbility>(journal, "A");
  controller.allAbilities.push_back(RefOf<CharacterAbility>(ability));
  GameObject& twin = rising_box("Twin", 20.0f);  // the same contact without a controller
  robot.SetActive(true);
  twin.SetActive(true);
  // Initialises the ability before the launch; without it Controller() would be null in the
  // collision hook and no speed would be recorded.
  world.Step();
  // Toward the wall at 5, up at 4 and along the wall at 1.5. The gap from x = 0.5 to 1.5 takes
  // about 0.2 s.
  const Vec3 launch{5.0f, 4.0f, 1.5f};
  robot.GetComponent<RigidBody>()->SetVelocity(launch);
  twin.GetComponent<RigidBody>()->SetVelocity(launch);

  // Stops at the step of the first contact; the limit of 30 keeps a missed contact from looping
  // forever.
  for (int i = 0; i < 30 && !journal.Has("A collision"); ++i) world.Step();
  ASSERT_TRUE(journal.Has("A collision"));
  EXPECT_FLOAT_EQ(ability.velocity_at_contact.y, 0.0f);
  // Well under the 1.5 at launch, which leaves room for friction against the wall.
  EXPECT_GT(ability.velocity_at_contact.z, 0.5f);
  EXPECT_NEAR(robot.GetComponent<RigidBody>()->Velocity().y, 0.0f, 1e-4f);
  // The twin keeps more than half of its climb, so the robot's zero comes from the controller and
  // not from the wall.
  EXPECT_GT(twin.GetComponent<RigidBody>()->Velocity().y, 2.0f);
}

}  // namespace
}  // namespace mc
