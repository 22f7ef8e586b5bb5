// MellWeaponAnimCallBack: the weapon hitbox for the length of a swing state.
#include "combat/MellWeaponAnimCallBack.h"

#include "combat/MelleAbility.h"
#include "platform/anim/Animator.h"

namespace mc {

void MellWeaponAnimCallBack::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  if (!meeleAbility)
    if (MelleAbility* ability = animator.Owner().GetComponentInChildren<MelleAbility>())
      meeleAbility = RefOf(*ability);
  if (MelleAbility* ability = meeleAbility.Get()) ability->EnableDisableTrigger(true);
}

void MellWeaponAnimCallBack::OnStateExit(Animator&, const AnimatorStateInfo&, int) {
  if (MelleAbility* ability = meeleAbility.Get()) ability->EnableDisableTrigger(false);
}

}  // namespace mc
