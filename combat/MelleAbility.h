// MelleAbility: fighting with a melee weapon from the inventory. It keeps the equipped weapon (shown, or
// hidden while the rope holds the hands), publishes whether a swing may start ("canDoMeleeAttack") and
// lets the swing states open the weapon's hitbox.
#pragma once

#include "character/CharacterAbility.h"
#include "platform/runtime/Ref.h"

namespace mc {

class MeeleWeapon;
class Weapon;

class MelleAbility : public CharacterAbility {
 public:
  Ref<MeeleWeapon> currentWeapon;  // in hand and visible
  Ref<MeeleWeapon> backUpWeapon;   // equipped, kept while hidden
  bool showHideWeapon = true;      // whether weapons may be shown now

  ~MelleAbility() override;

  void InitAbility(RobotController& controller) override;
  void FixedUpdateSteps() override;
  void UpdateAnimator() override;
  void OnDead() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Grounded, alive, not flying, a weapon in hand, the stick at rest and the attack button down.
  bool CanDoMeeleAttack() const;
  // Neither climbing nor on the rope.
  bool CanShowWeapon() const;
  void OnEquipWeapon(Weapon* weapon);
  void ShowHideWeapon(bool val);
  // Opens or closes the hitbox of the weapon in hand; nothing without one.
  void EnableDisableTrigger(bool value);

 private:
  void SetWeaponId(int id);
  void UnsubscribeEquip();

  bool attackInput = false;
  bool equip_subscribed_ = false;
  bool show_subscribed_ = false;
};

}  // namespace mc
