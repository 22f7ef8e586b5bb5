// The death state's callback.
#include "character/DeathStateCallBack.h"

#include "character/RobotController.h"
#include "platform/anim/Animator.h"

namespace mc {

void DeathStateCallBack::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  if (!playerController)
    if (RobotController* c = animator.GetComponent<RobotController>()) playerController = RefOf(*c);
  RobotController* c = playerController.Get();
  // The robot's own health already ran the death; running it twice would announce the death twice.
  if (c && !c->isDead) c->OnDead(false);
}

}  // namespace mc
