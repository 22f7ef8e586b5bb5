// CombatAnimCallBack: the limb hitbox window of an attack state.
#include "combat/CombatAnimCallBack.h"

#include "combat/CombatAbility.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorStateInfo.h"

namespace mc {

void CombatAnimCallBack::Switch(bool on) {
  if (CombatAbility* ability = combat.Get()) ability->EnableDiableHitbox(on, part);
}

void CombatAnimCallBack::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  if (!combat)
    if (CombatAbility* ability = animator.Owner().GetComponentInChildren<CombatAbility>()) combat = RefOf(*ability);
  enableTrigger = false;
}

void CombatAnimCallBack::OnStateUpdate(Animator&, const AnimatorStateInfo& state, int) {
  const float t = state.normalized_time;
  // Time keeps growing past 1 in a looping state, so the window opens at most once per visit.
  if (enableColliderNormalizedTime < t && t < disableCameraNormalizeTime && !enableTrigger) {
    enableTrigger = true;
    Switch(true);
  } else if (t > disableCameraNormalizeTime && enableTrigger) {
    enableTrigger = false;
    Switch(false);
  }
}

void CombatAnimCallBack::OnStateExit(Animator&, const AnimatorStateInfo&, int) {
  enableTrigger = false;
  Switch(false);
}

}  // namespace mc
