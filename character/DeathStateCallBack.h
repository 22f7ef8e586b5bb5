// DeathStateCallBack: on the robot's death state. Reaching that state by any road (the gameplay hub's
// "Dead" trigger or the robot's own health) makes the robot dead, so every ability's guard stops it and its
// strike volumes go off; a revive (the controller's heal) takes it out again.
#pragma once

#include "platform/anim/StateMachineBehaviour.h"
#include "platform/runtime/Ref.h"

namespace mc {

class RobotController;

class DeathStateCallBack : public StateMachineBehaviour {
 public:
  Ref<RobotController> playerController;

  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
};

}  // namespace mc
