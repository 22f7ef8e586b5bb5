// MelleAbility: the weapon attack permission, equipping, showing and hiding the weapon.
#include "combat/MelleAbility.h"

#include "character/RobotController.h"
#include "combat/Hitbox.h"
#include "combat/MeeleWeapon.h"
#include "core/EventManager.h"
#include "platform/anim/Animator.h"
#include "platform/runtime/GameObject.h"

namespace mc {

using KVL::EventManager;

namespace {

// Goes straight to the hitbox, as closing has no sound to start; a weapon without a hitbox is
// skipped.
void CloseHitbox(MeeleWeapon& weapon) {
  if (Hitbox* box = weapon.hitbox.Get()) box->EnableHitbox(false);
}

}  // namespace

// Drops both subscriptions itself in case OnDisable or OnDestroy did not run first; the flags make
// repeats harmless.
MelleAbility::~MelleAbility() {
  UnsubscribeEquip();
  if (show_subscribed_) EventManager::showHideWeaponEvent.Remove(this, &MelleAbility::ShowHideWeapon);
}

void MelleAbility::InitAbility(RobotController& controller) {
  CharacterAbility::InitAbility(controller);
  // The equip subscription lasts from here to OnDestroy, while the show one follows enable and
  // disable. Weapons equipped while the ability is disabled are therefore still tracked.
  if (equip_subscribed_) return;
  EventManager::onEquipWeaponEvent.Add(this, &MelleAbility::OnEquipWeapon);
  equip_subscribed_ = true;
}

void MelleAbility::OnEnable() {
  if (show_subscribed_) return;
  EventManager::showHideWeaponEvent.Add(this, &MelleAbility::ShowHideWeapon);
  show_subscribed_ = true;
}

void MelleAbility::OnDisable() {
  if (!show_subscribed_) return;
  EventManager::showHideWeaponEvent.Remove(this, &MelleAbility::ShowHideWeapon);
  show_subscribed_ = false;
}

void MelleAbility::OnDestroy() { UnsubscribeEquip(); }

void MelleAbility::UnsubscribeEquip() {
  if (!equip_subscribed_) return;
  EventManager::onEquipWeaponEvent.Remove(this, &MelleAbility::OnEquipWeapon);
  equip_subscribed_ = false;
}

void MelleAbility::FixedUpdateSteps() {
  if (!isAbilityActive) return;
  if (RobotController* c = Controller()) attackInput = c->actualInput.fireInput;
}

void MelleAbility::UpdateAnimator() {
  // While inactive, the animator keeps the last value it was given.
  if (!isAbilityActive) return;
  if (RobotController* c = Controller())
    if (Animator* animator = c->Anim()) animator->SetBool("canDoMeleeAttack", CanDoMeeleAttack());
}

void MelleAbility::OnDead() {
  // Death can cut a swing short, so the hitbox is closed here; the weapon itself stays in hand.
  if (MeeleWeapon* weapon = currentWeapon.Get()) CloseHitbox(*weapon);
}

bool MelleAbility::CanDoMeeleAttack() const {
  const RobotController* c = Controller();
  if (!c) return false;
  return !c->isFlying && !c->isDead && attackInput && c->actualInput.MoveAmount() <= 0.0f && c->isGrounded &&
         currentWeapon;
}

bool MelleAbility::CanShowWeapon() const {
  const RobotController* c = Controller();
  return !c || (!c->isClimbing && !c->isRopeActive);
}

void MelleAbility::SetWeaponId(int id) {
  if (RobotController* c = Controller())
    if (Animator* animator = c->Anim()) animator->SetInteger("weaponId", id);
}

void MelleAbility::OnEquipWeapon(Weapon* weapon) {
  // Both tests matter: content may give a MeeleWeapon another weaponType, and the cast guards
  // against a melee type set on a different class.
  auto* melee = weapon && weapon->weaponType == WeaponType::MeleeWeapon ? dynamic_cast<MeeleWeapon*>(weapon) : nullptr;
  if (!melee) {
    currentWeapon.Reset();
    backUpWeapon.Reset();
    return;
  }
  // Set whether or not the weapon can be shown now, because ShowHideWeapon takes it from here
  // later.
  backUpWeapon = RefOf(*melee);
  if (showHideWeapon) {
    currentWeapon = backUpWeapon;
    melee->Owner().SetActive(true);
    SetWeaponId(melee->weaponId);
    CloseHitbox(*melee);
  } else {
    // Equipped while the hands are busy: it stays hidden until the next show.
    SetWeaponId(0);
    currentWeapon.Reset();
  }
}

void MelleAbility::ShowHideWeapon(bool val) {
  // Stored before the checks below, so even a show that is refused lets the next OnEquipWeapon put
  // its weapon in hand.
  showHideWeapon = val;
  if (val) {
    MeeleWeapon* backup = backUpWeapon.Get();
    if (!CanShowWeapon() || !backup) return;
    currentWeapon = backUpWeapon;
    SetWeaponId(backup->weaponId);
    // A weapon comes into view with its hitbox closed, whatever state it was left in.
    CloseHitbox(*backup);
    backup->Owner().SetActive(true);
    return;
  }
  // Hiding leaves "weaponId" as it was.
  if (MeeleWeapon* weapon = currentWeapon.Get()) {
    weapon->Owner().SetActive(false);
    // This must happen before currentWeapon is reset: afterwards EnableDisableTrigger finds no
    // weapon, so a swing state that ends later could not close the hitbox. backUpWeapon stays set
    // for the next show.
    CloseHitbox(*weapon);
    currentWeapon.Reset();
  }
}

void MelleAbility::EnableDisableTrigger(bool value) {
  if (MeeleWeapon* weapon = currentWeapon.Get()) weapon->EnableDistableTrigger(value);
}

}  // namespace mc
