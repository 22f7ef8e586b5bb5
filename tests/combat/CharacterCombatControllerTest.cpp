// CharacterCombatController: the held-button combo by triggers, the strike volumes its clip events switch,
// and the energy the smash and the energy ball cost.
#include "combat/CharacterCombatController.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "combat/KickDetector.h"
#include "core/GameManager.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "tests/content/GameplayWorld.h"
#include "tests/support/HeadlessWorld.h"

namespace mc {
namespace {

// Checks the fighter's attacks in two settings: a bare animator, where holding the button must set
// the combo's triggers in order and on time, and the gameplay scene, where the event methods
// switch strike volumes and effects and spend energy. The first fixture steps the world, records
// each trigger with its game time and resets it, so a test reads the whole combo as one list. The
// second gives a fighter its own hidden volumes, calls the event methods directly and looks at
// what is active and at the manager's energy. The order in this table is the order of the combo's
// steps.
const char* const kComboTriggers[] = {"Punch", "StrikeKick", "PunchB", "BigKick"};

// A character with only the combo's triggers: nothing consumes them, so each one set can be seen and reset.
class CombatHoldButtonTest : public testing::Test {
 protected:
  CombatHoldButtonTest() {
    AnimationSystem::Install(world.engine);
    auto controller = AnimatorController::Create("Fighter");
    for (const char* trigger : kComboTriggers) controller->AddTrigger(trigger);
    controller->AddLayer("Base").AddState("Idle");
    GameObject& fighter = world.Create("Fighter");
    animator = &fighter.AddComponent<Animator>(controller);
    driver = &fighter.AddComponent<CharacterCombatController>();
    world.Step();
  }

  // The button keeps this state over the following steps, so Hold() and Run() in turn script the
  // input.
  void Hold(bool held) { world.engine.Input().SetButton("MeeleButton", held); }

  // Steps for `seconds`, noting each trigger the driver sets with the game time it was seen at.
  void Run(double seconds) {
    const double end = world.engine.GetTime().GameTime() + seconds;
    // The small margin keeps rounding in the summed frame times from adding one more step.
    while (world.engine.GetTime().GameTime() < end - 1e-9) {
      world.Step();
      for (const char* trigger : kComboTriggers) {
        if (!animator->GetBool(trigger)) continue;
        attacks.emplace_back(trigger, world.engine.GetTime().GameTime());
        // Nothing else clears the trigger, so without this the same attack would be recorded again
        // on each later frame.
        animator->ResetTrigger(trigger);
      }
    }
  }

  // The combo's own log lines: one digit per step.
  std::vector<std::string> StepLines() const {
    std::vector<std::string> lines;
    // Only a text of a single digit from 1 to 4 counts, which leaves the other log lines out.
    for (const LogRecord& record : world.log.Records())
      if (record.text.size() == 1 && record.text[0] >= '1' && record.text[0] <= '4') lines.push_back(record.text);
    return lines;
  }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& a : attacks) names.push_back(a.first);
    return names;
  }

  // Grows over successive Run() calls, so Names() gives every attack since the test began, not
  // just the last run's.
  std::vector<std::pair<std::string, double>> attacks;
  test::HeadlessWorld world;
  Animator* animator = nullptr;
  CharacterCombatController* driver = nullptr;
};

TEST_F(CombatHoldButtonTest, HoldingAttacksAfterTheHoldTimeThenEveryMoveHoldTimeThroughTheFourSteps) {
  Hold(true);
  // The fifth attack is due at about 0.81 + 4 * 1.1 = 5.21 s and the sixth at 6.31 s, so this
  // length takes in the return to the first step and nothing after it.
  Run(5.3);
  ASSERT_EQ(Names(), (std::vector<std::string>{"Punch", "StrikeKick", "PunchB", "BigKick", "Punch"}));
  // The countdown is checked once per frame, so each wait ends on the first frame at or past it: 0.81 s,
  // then 1.1 s between attacks (about 0.81, 1.91, 3.01, 4.11 s).
  const double held_from = world.dt;
  // The constructor has already taken one step, so the hold begins at one frame's time and not at
  // zero.
  EXPECT_GE(attacks[0].second - held_from, 0.81 - 1e-4);
  EXPECT_LE(attacks[0].second - held_from, 0.81 + world.dt + 1e-4);
  // Each gap is measured from the attack before it, so the frame rounding of earlier waits does
  // not add up against the one-frame allowance.
  for (size_t i = 1; i < attacks.size(); ++i) {
    const double gap = attacks[i].second - attacks[i - 1].second;
    EXPECT_GE(gap, 1.1 - 1e-4) << i;
    EXPECT_LE(gap, 1.1 + world.dt + 1e-4) << i;
  }
  EXPECT_EQ(StepLines(), (std::vector<std::string>{"1", "2", "3", "4", "1"}));
}

TEST_F(CombatHoldButtonTest, LettingGoRestartsTheWaitButKeepsTheStep) {
  Hold(true);
  // Past the first attack at 0.81 s and short of the second, due at about 1.91 s.
  Run(1.0);
  ASSERT_EQ(Names(), std::vector<std::string>{"Punch"});
  Hold(false);
  Run(0.3);
  Hold(true);
  // By now 1.0 + 0.3 + 0.7 = 2.0 s have gone by. Had the countdown run on through the release, the
  // second attack would have come at about 1.91 s.
  Run(0.7);  // short of a fresh 0.81 s
  EXPECT_EQ(Names(), std::vector<std::string>{"Punch"});
  // Brings the new hold to 0.9 s, past the 0.81 s wait.
  Run(0.2);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Punch", "StrikeKick"}));
  // The number of the step just made: the release did not send the combo back to the first.
  EXPECT_EQ(driver->MeeleModifier, 2);
}

TEST_F(CombatHoldButtonTest, TapsShorterThanTheHoldTimeNeverAttack) {
  // The taps add up to 3.6 s of holding. A countdown that carried over from tap to tap would
  // already fire during the second, at 1.2 s held.
  for (int i = 0; i < 6; ++i) {
    Hold(true);
    Run(0.6);
    Hold(false);
    Run(0.1);
  }
  EXPECT_TRUE(attacks.empty());
}

TEST_F(CombatHoldButtonTest, AStepOutsideTheComboPunchesWithoutMovingOn) {
  // Outside the steps 1 to 4. The attack is called directly, so no hold time is needed, and the
  // single step after it lets Run() pick up the trigger.
  driver->MeeleModifier = 7;
  driver->MeeleAttack();
  Run(world.dt);
  EXPECT_EQ(Names(), std::vector<std::string>{"Punch"});
  EXPECT_EQ(driver->MeeleModifier, 7);
  EXPECT_TRUE(StepLines().empty());
}

// The strike volumes and effects, on the gameplay scene so the energy goes through the real manager.
class CombatStrikeEventsTest : public testing::Test {
 protected:
  CombatStrikeEventsTest() {
    // Started first, because the energy checks read the manager it returns.
    gm = &game.Start();
    GameObject& fighter = game.engine().CreateObject("Fighter");
    driver = &fighter.AddComponent<CharacterCombatController>();
    driver->KickBoxCollider = RefOf(Volume<BoxCollider>(fighter, "KickBoxCollider"));
    driver->SmashCollider = RefOf(Volume<SphereCollider>(fighter, "SmashCollider"));
    driver->EnergyCollider = RefOf(Volume<SphereCollider>(fighter, "EnergyCollider"));
    driver->PunchCollider = RefOf(Volume<SphereCollider>(fighter, "PunchCollider"));
    driver->HighKickCollider = RefOf(Volume<SphereCollider>(fighter, "HighKickCollider"));
    driver->PunchBCollider = RefOf(Volume<SphereCollider>(fighter, "PunchBCollider"));
    driver->BigKickCollider = RefOf(Volume<SphereCollider>(fighter, "BigKickCollider"));
    driver->GroundSmashParticles = Hidden(fighter, "GroundSmashParticles").GetRef();
    driver->JumpParticles = Hidden(fighter, "JumpParticles").GetRef();
    driver->EnergyBallParticles = Hidden(fighter, "EnergyBallParticles").GetRef();
    GameObject& location = game.engine().CreateObject("GroundSmashLocation", &fighter.GetTransform());
    // Three metres ahead of the fighter, which puts it at z = 20 + 3 = 23 in the world once the
    // fighter is placed below.
    location.GetTransform().SetLocalPosition({0.0f, 0.0f, 3.0f});
    driver->GroundSmashLocation = Ref<Transform>(&location.GetTransform(), location.Life());
    GameObject& detector = game.engine().CreateObject("KickDetector", &fighter.GetTransform());
    driver->KickColliderDetector = RefOf(detector.AddComponent<KickDetector>());
    // A prompt made for this fighter, so the test can show it by hand and see who hides it.
    kick_button = &game.engine().CreateObject("KickButton");
    driver->KickColliderDetector.Get()->KickButton = kick_button->GetRef();
    // Children move with their parent, so placing the fighter last is enough. Away from the
    // origin, a local position mistaken for a world one would show.
    fighter.GetTransform().SetPosition({20.0f, 0.0f, 20.0f});
  }

  template <class C>
  C& Volume(GameObject& parent, const char* name) {
    // The object is already inactive when the collider is added, so no volume starts out switched
    // on.
    GameObject& o = Hidden(parent, name);
    C& volume = o.AddComponent<C>();
    volume.SetTrigger(true);
    return volume;
  }
  GameObject& Hidden(GameObject& parent, const char* name) {
    GameObject& o = game.engine().CreateObject(name, &parent.GetTransform());
    o.SetActive(false);
    // Kept by name for Shown(); a second object of the same name would replace the first here.
    made[name] = o.GetRef();
    return o;
  }
  // This fighter's own objects: the scene's robot carries objects of the same names.
  bool Shown(const char* name) {
    auto it = made.find(name);
    // A name this fixture did not make is looked up in the scene instead. An object that is gone
    // or not found counts as not shown.
    GameObject* o = it == made.end() ? game.Find(name) : it->second.Get();
    return o && o->ActiveInHierarchy();
  }

  std::map<std::string, Ref<GameObject>> made;

  test::GameplayWorld game;
  GameManager* gm = nullptr;
  CharacterCombatController* driver = nullptr;
  GameObject* kick_button = nullptr;
};

TEST_F(CombatStrikeEventsTest, EachEventPairShowsAndHidesItsVolume) {
  using C = CharacterCombatController;
  struct Pair {
    const char* volume;
    std::function<void(C&)> on, off;
  };
  // Only the blows are listed: the smash and the energy ball cost energy and have tests of their
  // own.
  const std::vector<Pair> pairs = {
      {"KickBoxCollider", &C::ActivateKickCollider, &C::DeactivateKickCollider},
      {"PunchCollider", &C::ActivatePunchCollider, &C::DeactivatePunchCollider},
      {"HighKickCollider", &C::ActivateHighKickCollider, &C::DeactivateHighKickCollider},
      {"PunchBCollider", &C::ActivatePunchBCollider, &C::DeactivatePunchBCollider},
      {"BigKickCollider", &C::ActivateBigKickCollider, &C::DeactivateBigKickCollider},
  };
  for (const Pair& p : pairs) {
    // No step lies between the call and the check, so the volume has to switch within the call.
    p.on(*driver);
    EXPECT_TRUE(Shown(p.volume)) << p.volume;
    p.off(*driver);
    EXPECT_FALSE(Shown(p.volume)) << p.volume;
  }
  EXPECT_EQ(gm->Energy, GameManager::kMaxEnergy) << "blows are free";
}

TEST_F(CombatStrikeEventsTest, EndingAKickTakesTheKickPromptAway) {
  // Shown by hand, so the test can tell that the start of the kick leaves the prompt alone and its
  // end hides it.
  kick_button->SetActive(true);
  driver->ActivateKickCollider();
  EXPECT_TRUE(kick_button->ActiveSelf());
  driver->DeactivateKickCollider();
  EXPECT_FALSE(kick_button->ActiveSelf());
}

TEST_F(CombatStrikeEventsTest, AGroundSmashAppearsAtItsLocationAndCostsFiftyWhenItEnds) {
  driver->ActivateGroundSmash();
  EXPECT_TRUE(Shown("GroundSmashParticles"));
  EXPECT_TRUE(Shown("SmashCollider"));
  EXPECT_LT(Distance(driver->GroundSmashParticles.Get()->GetTransform().Position(), Vec3(20.0f, 0.0f, 23.0f)), 1e-4f);
  // Nothing is charged while the smash lasts; the 50 come off at its end, from 1000 to 950.
  EXPECT_EQ(gm->Energy, 1000);
  driver->DeactivateGroundSmash();
  EXPECT_FALSE(Shown("GroundSmashParticles"));
  EXPECT_FALSE(Shown("SmashCollider"));
  EXPECT_EQ(gm->Energy, 950);
}

TEST_F(CombatStrikeEventsTest, AnEnergyBallCostsFiftyWhenItEnds) {
  driver->ActivateEnergyBall();
  EXPECT_TRUE(Shown("EnergyBallParticles"));
  EXPECT_TRUE(Shown("EnergyCollider"));
  driver->DeactivateEnergyBall();
  EXPECT_FALSE(Shown("EnergyBallParticles"));
  EXPECT_FALSE(Shown("EnergyCollider"));
  EXPECT_EQ(gm->Energy, 950);
}

TEST_F(CombatStrikeEventsTest, AJumpSmashEndsByItselfAndIsFree) {
  driver->ActivateJumpSmash();
  EXPECT_TRUE(Shown("JumpParticles"));
  EXPECT_TRUE(Shown("SmashCollider"));
  // No ending call is made here: the smash has to last past 0.7 s and be over by 0.7 + 0.1 = 0.8
  // s.
  game.world.StepSeconds(0.7);
  EXPECT_TRUE(Shown("SmashCollider"));
  game.world.StepSeconds(0.1);
  EXPECT_FALSE(Shown("JumpParticles"));
  EXPECT_FALSE(Shown("SmashCollider"));
  EXPECT_EQ(gm->Energy, 1000);
}

TEST_F(CombatStrikeEventsTest, WithNoEnergyLeftEndingASmashChangesNothing) {
  // Spends the whole store through the manager, so both attacks start from zero.
  gm->ConsumeEnergy(GameManager::kMaxEnergy);
  ASSERT_EQ(gm->Energy, 0);
  driver->ActivateGroundSmash();
  driver->DeactivateGroundSmash();
  driver->ActivateEnergyBall();
  driver->DeactivateEnergyBall();
  // Two charges of 50 would give -100 if the energy were not held at zero.
  EXPECT_EQ(gm->Energy, 0);
}

}  // namespace
}  // namespace mc
