// CombatAbility: the bare-hand attack permission, the equip listener and the limb hitbox switch.
#include "combat/CombatAbility.h"

#include "character/RobotController.h"
#include "combat/Hitbox.h"
#include "combat/Weapon.h"
#include "core/EventManager.h"
#include "platform/anim/Animator.h"

namespace mc {

using KVL::EventManager;

// Decides when a bare-hand attack may start and relays hitbox switching to the right limb. Equip
// events set combatIsActive, the fixed step samples the fire button into attackInput, and
// UpdateAnimator publishes the combined result of CanDoCombat. The event subscription lasts from
// InitAbility until OnDestroy or this destructor, whichever comes first.
CombatAbility::~CombatAbility() { Unsubscribe(); }

void CombatAbility::InitAbility(RobotController& controller) {
  CharacterAbility::InitAbility(controller);
  // InitAbility may run again, and a second subscription would not be matched by the single Remove
  // in Unsubscribe.
  if (subscribed_) return;
  EventManager::onEquipWeaponEvent.Add(this, &CombatAbility::OnEquipWeapon);
  subscribed_ = true;
}

void CombatAbility::OnDestroy() { Unsubscribe(); }

void CombatAbility::Unsubscribe() {
  // The bus keeps plain pointers, so the listener leaves before it goes.
  if (!subscribed_) return;
  EventManager::onEquipWeaponEvent.Remove(this, &CombatAbility::OnEquipWeapon);
  // Clearing the flag makes the second call harmless when OnDestroy is followed by the destructor.
  subscribed_ = false;
}

void CombatAbility::FixedUpdateSteps() {
  // While the ability is inactive, attackInput keeps its last sampled value.
  if (!isAbilityActive) return;
  if (RobotController* c = Controller()) attackInput = c->actualInput.fireInput;
}

void CombatAbility::UpdateAnimator() {
  if (!isAbilityActive) return;
  if (RobotController* c = Controller())
    if (Animator* animator = c->Anim()) animator->SetBool("canDoCombat", CanDoCombat());
}

void CombatAbility::OnDead() {
  // Death can interrupt a swing before its window closes, so every limb is switched off whichever
  // one was striking.
  for (const Ref<Hitbox>* box : {&leftHandHitBox, &rightHandHitBox, &leftLegHitBox, &rightLegHitBox})
    if (Hitbox* h = box->Get()) h->EnableHitbox(false);
}

bool CombatAbility::CanDoCombat() const {
  const RobotController* c = Controller();
  if (!c) return false;
  // An attack only starts from a standstill: any push of the stick blocks it.
  return !c->isFlying && !c->isDead && combatIsActive && c->actualInput.MoveAmount() <= 0.0f && c->isGrounded &&
         attackInput;
}

void CombatAbility::OnEquipWeapon(Weapon* weapon) {
  if (weapon == nullptr)
    ActivateCombatState();
  else
    DeActivateCombatState();
}

void CombatAbility::ActivateCombatState() {
  combatIsActive = true;
  // The state is set before this check, so combat becomes active even without a controller or
  // animator to receive the id.
  if (RobotController* c = Controller())
    if (Animator* animator = c->Anim()) animator->SetInteger("weaponId", 0);
}

void CombatAbility::DeActivateCombatState() { combatIsActive = false; }

void CombatAbility::EnableDiableHitbox(bool val, BodyPart part) {
  Ref<Hitbox>* box = nullptr;
  switch (part) {
    case BodyPart::LeftLeg: box = &leftLegHitBox; break;
    case BodyPart::RightLeg: box = &rightLegHitBox; break;
    case BodyPart::LeftHand: box = &leftHandHitBox; break;
    case BodyPart::RightHand: box = &rightHandHitBox; break;
  }
  if (!box) return;
  if (Hitbox* h = box->Get()) h->EnableHitbox(val);
}

}  // namespace mc
