// CombatAbility: bare-handed fighting. It publishes whether an attack may start ("canDoCombat"); the
// animator's attack states then time the four limb hitboxes through EnableDiableHitbox.
#pragma once

#include "character/CharacterAbility.h"
#include "combat/BodyPart.h"
#include "platform/runtime/Ref.h"

namespace mc {

class Hitbox;
class Weapon;

class CombatAbility : public CharacterAbility {
 public:
  Ref<Hitbox> leftHandHitBox, rightHandHitBox, leftLegHitBox, rightLegHitBox;

  ~CombatAbility() override;

  void InitAbility(RobotController& controller) override;
  void FixedUpdateSteps() override;
  void UpdateAnimator() override;
  void OnAnimatorMoveStep() override {}
  void OnDead() override;
  void OnDestroy() override;

  // Grounded, alive, not flying, bare hands chosen, the stick at rest and the attack button down.
  bool CanDoCombat() const;
  // Bare hands (null) allow combat; any weapon, melee or ranged, ends it.
  void OnEquipWeapon(Weapon* weapon);
  void ActivateCombatState();
  void DeActivateCombatState();
  // One limb's hitbox on or off; a value outside the four limbs does nothing.
  void EnableDiableHitbox(bool val, BodyPart part);
  void StartCombat() {}
  void EndCombat() {}

  bool CombatIsActive() const { return combatIsActive; }

 private:
  void Unsubscribe();

  bool combatIsActive = false;
  bool attackInput = false;
  bool subscribed_ = false;
};

}  // namespace mc
