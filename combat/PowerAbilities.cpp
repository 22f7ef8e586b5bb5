// The six one-shot powers: their buttons, events and the ground smash's late end.
#include "combat/PowerAbilities.h"

#include "character/InputModel.h"
#include "character/RobotController.h"
#include "combat/Hitbox.h"
#include "core/EventManager.h"
#include "platform/anim/Animator.h"

namespace mc {

using KVL::EventManager;

bool HulkSmashAbility::ReadInput(const InputModel& input) const { return input.hulkSmash; }
void HulkSmashAbility::RaiseStartEvent() const { EventManager::DoFireHulkSmashStarted(); }
// The end is scheduled rather than run here, so HulkSmashEnd follows kEndDelay after this call.
void HulkSmashAbility::OnHulkSmashComplete() { Invoke(&HulkSmashAbility::HulkSmashEnd, kEndDelay); }

bool RunAttckAbility::ReadInput(const InputModel& input) const { return input.runAttack; }
void RunAttckAbility::RaiseStartEvent() const { EventManager::DoFireRunSmash(); }

bool SharkAttackAbility::ReadInput(const InputModel& input) const { return input.sharkAttack; }
void SharkAttackAbility::RaiseStartEvent() const { EventManager::DoFireSharkAttack(); }

bool ThunderAttackAbility::ReadInput(const InputModel& input) const { return input.thunderAttack; }
void ThunderAttackAbility::RaiseStartEvent() const { EventManager::DoFireThunderAttackStarted(); }

bool TornadoAttackAbility::ReadInput(const InputModel& input) const { return input.tornadoAttack; }
void TornadoAttackAbility::RaiseStartEvent() const { EventManager::DoFireTornadoAttackStarted(); }

// The super kick repeats the start logic of OneShotPowerAbility with its own flags, and strikes
// through a hitbox instead of an area query.
void SuperKickAbility::FixedUpdateSteps() {
  if (!isAbilityActive) return;
  RobotController* c = Controller();
  if (!c) return;
  // Read before the test below, which depends on this step's value.
  superKickInp = c->actualInput.superKickInput;
  if (!superKickActive && CanKickInCurrentState()) SuperKickAttact();
}

// These are the same conditions as in OneShotPowerAbility::CanStartPower, so a change to the
// shared start rules has to be made in both places.
bool SuperKickAbility::CanKickInCurrentState() const {
  const RobotController* c = Controller();
  return c && !c->lazerEyeActive && !c->customAction && !c->isDead && c->isGrounded && !superKickActive &&
         superKickInp;
}

void SuperKickAbility::SuperKickAttact() {
  if (superKickActive) return;
  // Set ahead of the animation and the event, so a listener that calls back in cannot start a
  // second kick. Until the flag is cleared, no other kick starts.
  superKickActive = true;
  if (RobotController* c = Controller())
    if (Animator* animator = c->Anim()) animator->CrossFade("SuperKick", OneShotPowerAbility::kCrossFade);
  EventManager::DoFireSuperKickStarted();
}

void SuperKickAbility::HandleTriggers(bool val) {
  // Each EnableHitbox call begins a new activation, so passing true twice during one kick lets the
  // same target be struck again.
  if (Hitbox* box = triggerCollider.Get()) box->EnableHitbox(val);
}

}  // namespace mc
