// ReloadAnimatioCallBack: on the reload state; leaving it for any reason completes the reload.
#pragma once

#include "platform/anim/StateMachineBehaviour.h"
#include "platform/runtime/Ref.h"

namespace mc {

class ShooterAbility;

class ReloadAnimatioCallBack : public StateMachineBehaviour {
 public:
  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
  void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layer) override;

 private:
  Ref<ShooterAbility> shooterAbility;
};

}  // namespace mc
