// The custom-action state callbacks.
#include "character/CustomActionCallBack.h"

#include "character/RobotController.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorStateInfo.h"

namespace mc {

namespace {

// The controller on the animator's object, looked up once and kept.
RobotController* FindOnce(Ref<RobotController>& ref, Animator& animator) {
  // A failed lookup is not remembered, so the next callback that needs the controller tries again.
  if (!ref)
    if (RobotController* c = animator.GetComponent<RobotController>()) ref = RefOf(*c);
  return ref.Get();
}

}  // namespace

RobotController* CustomActionCallBack::Find(Animator& animator) { return FindOnce(playerController, animator); }

void CustomActionCallBack::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  if (RobotController* c = Find(animator)) c->customAction = true;
}

void CustomActionCallBack::OnStateUpdate(Animator& animator, const AnimatorStateInfo& state, int) {
  // Releases the robot before the state ends: a state lasting 2 s lets go after 1.8 s.
  if (state.normalized_time > kEndTime)
    if (RobotController* c = Find(animator)) c->customAction = false;
}

// Covers a state interrupted before kEndTime, which would otherwise leave the robot marked busy.
void CustomActionCallBack::OnStateExit(Animator& animator, const AnimatorStateInfo&, int) {
  if (RobotController* c = Find(animator)) c->customAction = false;
}

void CancelCustomAction::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  RobotController* c = FindOnce(ropeHeroController, animator);
  // An active lazer eye keeps its busy mark even when a locomotion state is entered.
  if (c && !c->lazerEyeActive) c->customAction = false;
}

}  // namespace mc
