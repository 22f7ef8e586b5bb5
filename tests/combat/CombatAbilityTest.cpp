// CombatAbility on a small robot: bare hands by equip events, the attack guards, the limb hitbox switch, and
// the bare-hand combo the animator plays from its permission.
#include "combat/CombatAbility.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/combat/SmallRobot.h"

namespace mc {
namespace {

using KVL::EventManager;
using test::SmallRobot;

// Each test builds its own SmallRobot, fires the global equip event and then feeds the robot
// frames of input. The event needs no reference to the robot, because the ability listens for it.
// A null weapon turns bare-hand combat on and a real one turns it off, while the animator's
// "canDoCombat" is read after a frame has run. The combo tests go one step further and watch what
// the animator does with that permission: states visited, blow numbers and open limbs. Equipping
// therefore comes before any input that is meant to start a blow.
bool CanDoCombat(SmallRobot& r) { return r.animator->GetBool("canDoCombat"); }

TEST(CombatAbilityTest, OnlyAnEquipWithoutAWeaponAllowsBareHandCombat) {
  SmallRobot r;
  r.Frame(SmallRobot::Fire());
  EXPECT_FALSE(CanDoCombat(r)) << "nothing equipped yet";

  // A non-zero id is planted first, so the 0 expected below can only come from the equip event and
  // not from the parameter's default.
  r.animator->SetInteger("weaponId", 5);
  EventManager::DoFireEquipWeapon(nullptr);
  EXPECT_TRUE(r.combat->CombatIsActive());
  EXPECT_EQ(r.animator->GetInteger("weaponId"), 0);
  r.Frame(SmallRobot::Fire());
  EXPECT_TRUE(CanDoCombat(r));

  // Any weapon ends it, a gun as much as a sword.
  for (Weapon* weapon : {static_cast<Weapon*>(r.gun), static_cast<Weapon*>(r.sword)}) {
    // Bare hands are equipped again in each round. Without this the sword's round would begin with
    // combat already ended by the gun, and its checks would prove nothing.
    EventManager::DoFireEquipWeapon(nullptr);
    EventManager::DoFireEquipWeapon(weapon);
    EXPECT_FALSE(r.combat->CombatIsActive()) << weapon->Owner().Name();
    r.Frame(SmallRobot::Fire());
    EXPECT_FALSE(CanDoCombat(r)) << weapon->Owner().Name();
  }
}

TEST(CombatAbilityTest, AnAttackStartsOnlyFromAStandstillOnTheGround) {
  // Each row after the first changes one condition of the passing row, so a failure names the
  // guard that broke. The small stick values 0.05 and -0.02 show that there is no dead zone at
  // that size.
  struct Case {
    const char* name;
    float horizontal, vertical;
    bool fire, grounded, flying, dead;
    bool expected;
  };
  const Case cases[] = {
      {"standing, button down", 0.0f, 0.0f, true, true, false, false, true},
      {"button up", 0.0f, 0.0f, false, true, false, false, false},
      {"stick slightly right", 0.05f, 0.0f, true, true, false, false, false},
      {"stick slightly back", 0.0f, -0.02f, true, true, false, false, false},
      {"in the air", 0.0f, 0.0f, true, false, false, false, false},
      {"flying", 0.0f, 0.0f, true, true, true, false, false},
      {"dead", 0.0f, 0.0f, true, true, false, true, false},
  };
  for (const Case& c : cases) {
    // A new robot for each row keeps the animator state and permission of one row out of the next.
    SmallRobot r;
    EventManager::DoFireEquipWeapon(nullptr);
    r.controller->isGrounded = c.grounded;
    r.controller->isFlying = c.flying;
    r.controller->isDead = c.dead;
    InputModel input = SmallRobot::Fire(c.horizontal, c.vertical);
    input.fireInput = c.fire;
    // Thirty frames give the animator time to leave Idle where it may, and give a wrongly granted
    // blow time to show where it may not.
    r.Frames(input, 30);
    EXPECT_EQ(CanDoCombat(r), c.expected) << c.name;
    EXPECT_EQ(r.State() != "Idle", c.expected) << c.name;
  }
}

TEST(CombatAbilityTest, WithItsSwitchOffTheAbilityNeitherSamplesNorPublishes) {
  SmallRobot r;
  EventManager::DoFireEquipWeapon(nullptr);
  r.Frame(SmallRobot::Fire());
  ASSERT_TRUE(CanDoCombat(r));
  r.combat->isAbilityActive = false;
  // The button is up here, which would publish false if the ability were still running. The value
  // staying true is what shows that nothing was written.
  r.Frames(InputModel{}, 3);
  EXPECT_TRUE(CanDoCombat(r)) << "the last published value stays";
  r.combat->isAbilityActive = true;
  // With the switch back on, a stick at 0.5 fails the standstill guard, so one frame is enough to
  // replace the stale true.
  r.Frame(SmallRobot::Fire(0.5f));
  EXPECT_FALSE(CanDoCombat(r));
}

TEST(CombatAbilityTest, EachBodyPartSwitchesItsOwnLimbAndOtherValuesNone) {
  SmallRobot r;
  for (BodyPart part : {BodyPart::LeftLeg, BodyPart::RightLeg, BodyPart::LeftHand, BodyPart::RightHand}) {
    r.combat->EnableDiableHitbox(true, part);
    // Each opened part is compared with all four limbs, so a part wired to the wrong limb, or to
    // two of them, fails.
    for (BodyPart other : {BodyPart::LeftLeg, BodyPart::RightLeg, BodyPart::LeftHand, BodyPart::RightHand})
      EXPECT_EQ(r.Open(other), other == part) << static_cast<int>(part) << " / " << static_cast<int>(other);
    r.combat->EnableDiableHitbox(false, part);
    EXPECT_FALSE(r.AnyLimbOpen());
  }
  // One limb is left open while values outside the four parts are sent. The calls with false would
  // close it if such a value fell through to the left hand.
  r.combat->EnableDiableHitbox(true, BodyPart::LeftHand);
  for (int outside : {-1, 4, 7}) {
    r.combat->EnableDiableHitbox(true, static_cast<BodyPart>(outside));
    r.combat->EnableDiableHitbox(false, static_cast<BodyPart>(outside));
  }
  EXPECT_TRUE(r.Open(BodyPart::LeftHand));
  EXPECT_FALSE(r.Open(BodyPart::RightHand));
  EXPECT_FALSE(r.Open(BodyPart::LeftLeg));
  EXPECT_FALSE(r.Open(BodyPart::RightLeg));
}

TEST(CombatAbilityTest, DeathClosesEveryLimb) {
  SmallRobot r;
  for (BodyPart part : {BodyPart::LeftLeg, BodyPart::RightLeg, BodyPart::LeftHand, BodyPart::RightHand})
    r.combat->EnableDiableHitbox(true, part);
  // All four limbs are open at this point, so a death handler that closed only some of them would
  // be caught.
  r.controller->OnDead(false);
  EXPECT_FALSE(r.AnyLimbOpen());
}

TEST(CombatAbilityTest, ADestroyedAbilityLeavesTheEquipEvent) {
  SmallRobot r;
  // The test compares with a count taken beforehand, not with a fixed number, because the robot's
  // melee ability listens to the same event.
  const std::size_t listening = EventManager::onEquipWeaponEvent.Count();
  r.world.engine.Destroy(*r.combat);
  r.world.Step();
  EXPECT_EQ(EventManager::onEquipWeaponEvent.Count(), listening - 1);
  EventManager::DoFireEquipWeapon(nullptr);  // reaches only the melee ability now
}

// The combo the animator plays from the ability's permission, with CombatAttackSequencer numbering the
// blows and CombatAnimCallBack opening each blow's limb.

TEST(CombatComboTest, AHeldButtonPlaysTheBlowsInOrderAndWrapsAround) {
  SmallRobot r;
  EventManager::DoFireEquipWeapon(nullptr);
  std::vector<BodyPart> opened;
  // A limb stays open for several frames but is noted only when it differs from the last one
  // noted. Neighbouring blows use different limbs, so each blow adds one entry.
  for (int frame = 0; frame < 300; ++frame) {
    r.Frame(SmallRobot::Fire());
    for (BodyPart part : SmallRobot::kBlowParts)
      if (r.Open(part) && (opened.empty() || opened.back() != part)) opened.push_back(part);
  }
  // This check has to be fatal: the next line copies five elements, and reading past the end of a
  // shorter list would be undefined.
  ASSERT_GE(r.blow_ids.size(), 5u);
  EXPECT_EQ(std::vector<int>(r.blow_ids.begin(), r.blow_ids.begin() + 5), (std::vector<int>{0, 1, 2, 0, 1}));
  // Every blow goes through the guard that numbers it, and never back to idle while the button is held.
  EXPECT_EQ(std::vector<std::string>(r.visits.begin(), r.visits.begin() + 7),
            (std::vector<std::string>{"Select", "Hit0", "Select", "Hit1", "Select", "Hit2", "Select"}));
  // The comparison above covers the first seven visits; this one covers the whole run.
  EXPECT_EQ(std::count(r.visits.begin(), r.visits.end(), "Idle"), 0);
  ASSERT_GE(opened.size(), 4u);
  EXPECT_EQ(std::vector<BodyPart>(opened.begin(), opened.begin() + 4),
            (std::vector<BodyPart>{BodyPart::RightHand, BodyPart::LeftHand, BodyPart::RightLeg, BodyPart::RightHand}));
}

TEST(CombatComboTest, ALetGoComboEndsAfterItsBlowAndPicksUpAtTheNextStep) {
  SmallRobot r;
  EventManager::DoFireEquipWeapon(nullptr);
  while (r.State() != "Hit1") r.Frame(SmallRobot::Fire());
  // Hit1 was under way when the button was released. A second without input lets it finish, and
  // the robot falls back to Idle because nothing permits another blow.
  r.Seconds(InputModel{}, 1.0f);
  EXPECT_EQ(r.State(), "Idle");
  r.Seconds(SmallRobot::Fire(), 0.2f);
  EXPECT_EQ(r.State(), "Hit2") << "a pause keeps the count";
  // The full list shows that the pause neither repeated blow 1 nor restarted at 0: two blows
  // before it, and number 2 after it.
  EXPECT_EQ(r.blow_ids, (std::vector<int>{0, 1, 2}));
}

TEST(CombatComboTest, ABlowCutShortClosesItsLimbAndStillCounts) {
  SmallRobot r;
  EventManager::DoFireEquipWeapon(nullptr);
  while (!r.Open(BodyPart::RightHand)) r.Frame(SmallRobot::Fire());
  ASSERT_EQ(r.State(), "Hit0");
  // The state is forced away while the right hand is open, so the limb's normal closing time never
  // arrives and leaving the state has to close it.
  r.animator->Play("Idle");
  r.Frame(InputModel{});
  EXPECT_EQ(r.State(), "Idle");
  EXPECT_FALSE(r.AnyLimbOpen());
  r.Seconds(SmallRobot::Fire(), 0.2f);
  // The interrupted blow 0 is not played again; the count has already moved on to 1.
  EXPECT_EQ(r.State(), "Hit1");
}

TEST(CombatComboTest, MovingTheStickOrLeavingTheGroundBlocksTheNextBlow) {
  for (bool airborne : {false, true}) {
    SmallRobot r;
    EventManager::DoFireEquipWeapon(nullptr);
    while (r.State() != "Hit0") r.Frame(SmallRobot::Fire());
    // Each round breaks one condition only, a stick at 0.4 on the ground or a centred stick in the
    // air. The button stays down in both, so its release cannot be what ends the combo.
    InputModel input = SmallRobot::Fire(airborne ? 0.0f : 0.4f);
    r.controller->isGrounded = !airborne;
    r.Seconds(input, 1.5f);
    EXPECT_EQ(r.State(), "Idle") << (airborne ? "airborne" : "stick");
    EXPECT_EQ(r.blow_ids, std::vector<int>{0}) << (airborne ? "airborne" : "stick");
  }
}

}  // namespace
}  // namespace mc
