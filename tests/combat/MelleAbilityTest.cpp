// MelleAbility on a small robot: equipping, showing and hiding the weapon, the swing permission and the
// weapon hitbox the swing state holds open.
#include "combat/MelleAbility.h"

#include <gtest/gtest.h>

#include "tests/combat/SmallRobot.h"

namespace mc {
namespace {

using KVL::EventManager;
using test::SmallRobot;

bool SwordShown(const SmallRobot& r) { return r.sword->Owner().ActiveSelf(); }
int WeaponId(const SmallRobot& r) { return r.animator->GetInteger("weaponId"); }

// The hitbox is opened by hand before equipping. Had it started closed, the last check would pass
// even if equipping never touched it.
TEST(MeleeAbilityTest, AMeleeWeaponEquippedWhileWeaponsShowComesOutClosed) {
  SmallRobot r;
  r.sword_hitbox->collider.Get()->SetEnabled(true);
  EventManager::DoFireEquipWeapon(r.sword);
  EXPECT_TRUE(SwordShown(r));
  EXPECT_EQ(r.melee->currentWeapon.Get(), r.sword);
  EXPECT_EQ(r.melee->backUpWeapon.Get(), r.sword);
  EXPECT_EQ(WeaponId(r), SmallRobot::kSwordId);
  EXPECT_FALSE(r.Open(*r.sword_hitbox));
}

// While weapons are hidden, equipping only fills backUpWeapon: currentWeapon stays null and the
// animator id stays 0. The next show event moves the remembered sword into the hand and sets the
// id.
TEST(MeleeAbilityTest, AWeaponEquippedWhileHiddenWaitsForTheNextShow) {
  SmallRobot r;
  EventManager::DoFireShowHideWeapon(false);
  EventManager::DoFireEquipWeapon(r.sword);
  EXPECT_FALSE(SwordShown(r));
  EXPECT_EQ(r.melee->currentWeapon.Get(), nullptr);
  EXPECT_EQ(r.melee->backUpWeapon.Get(), r.sword);
  EXPECT_EQ(WeaponId(r), 0);

  EventManager::DoFireShowHideWeapon(true);
  EXPECT_TRUE(SwordShown(r));
  EXPECT_EQ(r.melee->currentWeapon.Get(), r.sword);
  EXPECT_EQ(WeaponId(r), SmallRobot::kSwordId);
}

// Each case equips, hides and shows again on a fresh robot. Climbing or hanging on the rope blocks
// only the return of the weapon, not the hiding.
TEST(MeleeAbilityTest, HidingPutsTheWeaponAwayAndShowingBringsItBackUnlessTheHandsAreBusy) {
  struct Case {
    const char* name;
    bool climbing, rope;
    bool shown_again;
  };
  const Case cases[] = {
      {"free", false, false, true},
      {"climbing", true, false, false},
      {"on the rope", false, true, false},
  };
  for (const Case& c : cases) {
    SmallRobot r;
    EventManager::DoFireEquipWeapon(r.sword);
    // Opened by hand so that hiding has something to close.
    r.sword_hitbox->collider.Get()->SetEnabled(true);
    EventManager::DoFireShowHideWeapon(false);
    EXPECT_FALSE(SwordShown(r)) << c.name;
    EXPECT_FALSE(r.Open(*r.sword_hitbox)) << c.name;
    EXPECT_EQ(r.melee->currentWeapon.Get(), nullptr) << c.name;
    EXPECT_EQ(WeaponId(r), SmallRobot::kSwordId) << c.name << ": hiding leaves the id";

    // The busy flags are set between the hide and the show, so they can affect only the show.
    r.controller->isClimbing = c.climbing;
    r.controller->isRopeActive = c.rope;
    EventManager::DoFireShowHideWeapon(true);
    EXPECT_EQ(SwordShown(r), c.shown_again) << c.name;
    EXPECT_EQ(r.melee->currentWeapon.Get() != nullptr, c.shown_again) << c.name;
    // showHideWeapon follows the last event even when the hands are busy and the sword stays away,
    // so it must not be read as "a weapon is visible".
    EXPECT_TRUE(r.melee->showHideWeapon) << c.name << ": the last value is kept either way";
  }
}

// A gun or a null weapon clears backUpWeapon as well as currentWeapon. The hide and show that
// follow would bring the sword back if only currentWeapon had been cleared.
TEST(MeleeAbilityTest, AGunOrBareHandsAfterTheSwordForgetIt) {
  for (bool bare : {false, true}) {
    SmallRobot r;
    EventManager::DoFireEquipWeapon(r.sword);
    EventManager::DoFireEquipWeapon(bare ? nullptr : r.gun);
    EXPECT_EQ(r.melee->currentWeapon.Get(), nullptr);
    EXPECT_EQ(r.melee->backUpWeapon.Get(), nullptr);
    EventManager::DoFireShowHideWeapon(false);
    EventManager::DoFireShowHideWeapon(true);
    EXPECT_EQ(r.melee->currentWeapon.Get(), nullptr) << (bare ? "bare" : "gun");
  }
}

// The same hide event is sent twice, first with the ability disabled and then enabled, so the
// enabled flag alone makes the difference.
TEST(MeleeAbilityTest, ADisabledAbilityDoesNotHearShowAndHide) {
  SmallRobot r;
  EventManager::DoFireEquipWeapon(r.sword);
  r.melee->SetEnabled(false);
  EventManager::DoFireShowHideWeapon(false);
  EXPECT_TRUE(SwordShown(r));
  r.melee->SetEnabled(true);
  EventManager::DoFireShowHideWeapon(false);
  EXPECT_FALSE(SwordShown(r));
}

// Each row after the first changes one condition of the passing row, so a failure names the guard
// that broke.
TEST(MeleeAbilityTest, ASwingNeedsTheWeaponInHandAndAStandstillOnTheGround) {
  struct Case {
    const char* name;
    bool equip;
    float horizontal;
    bool grounded, flying;
    bool expected;
  };
  const Case cases[] = {
      {"sword in hand", true, 0.0f, true, false, true},
      {"no weapon", false, 0.0f, true, false, false},
      {"stick pushed", true, 0.1f, true, false, false},
      {"in the air", true, 0.0f, false, false, false},
      {"flying", true, 0.0f, true, true, false},
  };
  for (const Case& c : cases) {
    SmallRobot r;
    if (c.equip) EventManager::DoFireEquipWeapon(r.sword);
    r.controller->isGrounded = c.grounded;
    r.controller->isFlying = c.flying;
    r.Frame(SmallRobot::Fire(c.horizontal));
    EXPECT_EQ(r.animator->GetBool("canDoMeleeAttack"), c.expected) << c.name;
  }
}

// The first loop holds fire until the swing state begins. The second counts the frames spent in it
// and wants the blade open on every one.
TEST(MeleeAbilityTest, TheSwingStateHoldsTheBladeOpenForItsWholeLength) {
  SmallRobot r;
  EventManager::DoFireEquipWeapon(r.sword);
  while (r.State() != "Swing") r.Frame(SmallRobot::Fire());
  int open_frames = 0;
  while (r.State() == "Swing") {
    EXPECT_TRUE(r.Open(*r.sword_hitbox));
    ++open_frames;
    // Fire is released here, so a held press cannot ask for another swing and lengthen the count.
    r.Frame(InputModel{});
  }
  // The division gives the blow's length in frames, cut to a whole number. One frame less is
  // accepted because entering and leaving the state need not line up with the steps: a blow of 30
  // frames passes with 29.
  EXPECT_GE(open_frames, static_cast<int>(SmallRobot::kBlowLength / r.world.dt) - 1);
  EXPECT_FALSE(r.Open(*r.sword_hitbox));
  EXPECT_FALSE(r.AnyLimbOpen());
}

TEST(MeleeAbilityTest, DeathClosesTheBladeAndTheTriggerNeedsAWeaponInHand) {
  SmallRobot r;
  r.melee->EnableDisableTrigger(true);  // nothing in hand: nothing happens
  EXPECT_FALSE(r.Open(*r.sword_hitbox));
  EventManager::DoFireEquipWeapon(r.sword);
  // Calling the trigger directly opens the blade without a swing, so no state exit can close it
  // before death does.
  r.melee->EnableDisableTrigger(true);
  ASSERT_TRUE(r.Open(*r.sword_hitbox));
  // Death goes in through the controller, so this also covers the controller passing it on to the
  // ability.
  r.controller->OnDead(false);
  EXPECT_FALSE(r.Open(*r.sword_hitbox));
}

}  // namespace
}  // namespace mc
