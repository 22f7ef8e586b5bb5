// CombatAnimCallBack: on a bare-hand attack state, opens one limb's hitbox for a window of the state's
// normalised time and closes it after the window or when the state is left.
#pragma once

#include "combat/BodyPart.h"
#include "platform/anim/StateMachineBehaviour.h"
#include "platform/runtime/Ref.h"

namespace mc {

class CombatAbility;

class CombatAnimCallBack : public StateMachineBehaviour {
 public:
  // Shared by every instance: there is one robot at a time. Filled on the first entry after it reads none.
  inline static Ref<CombatAbility> combat;

  CombatAnimCallBack() = default;
  CombatAnimCallBack(BodyPart limb, float open_time, float close_time)
      : part(limb), enableColliderNormalizedTime(open_time), disableCameraNormalizeTime(close_time) {}

  BodyPart part = BodyPart::RightHand;
  // The window, exclusive at both ends, in the state's normalised time.
  float enableColliderNormalizedTime = 0.3f;
  float disableCameraNormalizeTime = 0.6f;

  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
  void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state, int layer) override;
  void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layer) override;

 private:
  void Switch(bool on);

  bool enableTrigger = false;
};

}  // namespace mc
