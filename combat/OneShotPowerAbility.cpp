// OneShotPowerAbility: the start test, the start, the area strike and the end.
#include "combat/OneShotPowerAbility.h"

#include <vector>

#include "character/RobotController.h"
#include "combat/IHitable.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"

namespace mc {

namespace {

// A Ref needs a component's lifetime, which IHitable does not offer, hence the cross-cast. A null
// pointer or a hitable that is no Component gives an empty Ref.
Ref<IHitable> PowerHitableRef(IHitable* hitable) {
  auto* component = dynamic_cast<Component*>(hitable);
  if (!component) return {};
  return Ref<IHitable>(hitable, component->Life());
}

void PowerRestart(GameObject* effect) {
  if (!effect) return;
  // Switched off first so that an effect that is already active is enabled afresh.
  effect->SetActive(false);
  effect->SetActive(true);
}

}  // namespace

void OneShotPowerAbility::InitAbility(RobotController& controller) {
  CharacterAbility::InitAbility(controller);
  ownHitable = PowerHitableRef(Owner().GetComponentInParent<IHitable>());
}

void OneShotPowerAbility::FixedUpdateSteps() {
  if (!isAbilityActive) return;
  RobotController* c = Controller();
  if (!c) return;
  // Overwritten on every active step, so a press released while the power is running is not saved
  // for later.
  InputFlag() = ReadInput(c->actualInput);
  if (!Active() && CanStartPower()) StartPower();
}

bool OneShotPowerAbility::CanStartPower() const {
  const RobotController* c = Controller();
  // The accessors return writable references and are not const; this test only reads through them.
  auto* self = const_cast<OneShotPowerAbility*>(this);
  return c && !c->lazerEyeActive && !c->customAction && !c->isDead && c->isGrounded && !self->Active() &&
         self->InputFlag();
}

void OneShotPowerAbility::StartPower() {
  if (Active()) return;
  // Set before the event is raised, so a listener sees Running() as true and a nested StartPower
  // returns at once.
  Active() = true;
  if (RobotController* c = Controller())
    if (Animator* animator = c->Anim()) animator->CrossFade(StateName(), kCrossFade);
  RaiseStartEvent();
  if (RestartsEffectOnStart()) PowerRestart(Effect());
}

void OneShotPowerAbility::CastPowerDamage() {
  if (RestartsEffectOnCast()) PowerRestart(Effect());
  PhysicsWorld* physics = PhysicsWorld::Of(GetEngine());
  if (!physics) return;
  const std::vector<Collider*> volumes = physics->OverlapSphere(GetTransform().Position(), kStrikeRadius, layerMask);
  // Handles first: a target that dies from one strike may take its other volumes with it.
  std::vector<Ref<IHitable>> targets;
  for (Collider* volume : volumes) {
    // Looks only on the volume's own object, not its parents. Repeats are kept: a target with
    // three volumes on that object can take 3 x 2000 = 6000 damage.
    IHitable* target = volume->Owner().GetComponent<IHitable>();
    if (!target || target == ownHitable.Get()) continue;
    targets.push_back(PowerHitableRef(target));
  }
  for (const Ref<IHitable>& target : targets)
    if (IHitable* t = target.Get()) t->ApplyDamage(kStrikeDamage, false);
}

void OneShotPowerAbility::CompletePower() {
  // Cleared before the event is raised, so a listener to OnAttackComplete may start the power
  // again.
  Active() = false;
  if (GameObject* effect = Effect()) effect->SetActive(false);
  OnAttackComplete.Raise();
}

}  // namespace mc
