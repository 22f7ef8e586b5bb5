// ReloadAnimatioCallBack: finds the shooter and completes its reload on exit.
#include "combat/ReloadAnimatioCallBack.h"

#include "combat/ShooterAbility.h"
#include "platform/anim/Animator.h"
#include "platform/runtime/GameObject.h"

namespace mc {

// Remembers the shooter found under the animator's owner on first entry, then on exit has it
// refill the gun and clear its reloading flag, which lets an empty gun request a reload again.
void ReloadAnimatioCallBack::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  if (shooterAbility) return;
  if (ShooterAbility* shooter = animator.Owner().GetComponentInChildren<ShooterAbility>(true))
    shooterAbility = RefOf(*shooter);
}

void ReloadAnimatioCallBack::OnStateExit(Animator&, const AnimatorStateInfo&, int) {
  if (ShooterAbility* shooter = shooterAbility.Get()) shooter->ReloadingComplete();
}

}  // namespace mc
