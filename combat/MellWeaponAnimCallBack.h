// MellWeaponAnimCallBack: on a weapon swing state, keeps the weapon's hitbox open for the whole state.
#pragma once

#include "platform/anim/StateMachineBehaviour.h"
#include "platform/runtime/Ref.h"

namespace mc {

class MelleAbility;

class MellWeaponAnimCallBack : public StateMachineBehaviour {
 public:
  // Shared by every instance: there is one robot at a time. Filled on the first entry after it reads none.
  inline static Ref<MelleAbility> meeleAbility;

  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
  void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layer) override;
};

}  // namespace mc
