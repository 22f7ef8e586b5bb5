// Animation-state callbacks around one-off actions: CustomActionCallBack marks the robot busy while its
// state plays; CancelCustomAction (on locomotion states) ends any action.
#pragma once

#include "platform/anim/StateMachineBehaviour.h"
#include "platform/runtime/Ref.h"

namespace mc {

class RobotController;

class CustomActionCallBack : public StateMachineBehaviour {
 public:
  static constexpr float kEndTime = 0.9f;  // normalised time after which the action lets go

  Ref<RobotController> playerController;

  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
  void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state, int layer) override;
  void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layer) override;

 private:
  RobotController* Find(Animator& animator);
};

class CancelCustomAction : public StateMachineBehaviour {
 public:
  Ref<RobotController> ropeHeroController;

  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
};

}  // namespace mc
