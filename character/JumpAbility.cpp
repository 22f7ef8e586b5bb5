// JumpAbility: take-off and the jump and leading-leg parameters.
#include "character/JumpAbility.h"

#include "character/RobotController.h"
#include "core/EventManager.h"
#include "platform/anim/Animator.h"
#include "platform/physics/RigidBody.h"

namespace mc {

// Turns the jump input into an upward launch, then feeds the animator from the body's vertical
// velocity and the move amount. FixedUpdateSteps has to run before UpdateAnimator, which reuses
// the moveAmount stored there.
void JumpAbility::FixedUpdateSteps() {
  if (!isAbilityActive) return;
  RobotController* c = Controller();
  if (!c) return;
  moveAmount = c->actualInput.MoveAmount();
  const bool can_jump = c->isGrounded && !c->isDead && !c->isClimbing && !c->isRopeActive && !c->customAction;
  if (c->actualInput.jumpInput && can_jump) Jump();
}

void JumpAbility::Jump() {
  RobotController* c = Controller();
  if (!c) return;
  if (RigidBody* rigid = c->BodyRigid()) rigid->SetVerticalVelocity(jumpPower);
  // Cleared at once so can_jump fails until isGrounded is set again; held input cannot launch a
  // second time in mid-air.
  c->isGrounded = false;
  c->groundCheckDistance = kTakeOffGroundCheckDistance;
  KVL::EventManager::DoFireOnJumpStarted();
}

void JumpAbility::UpdateAnimator() {
  if (!isAbilityActive) return;
  RobotController* c = Controller();
  if (!c) return;
  Animator* anim = c->Anim();
  if (!anim) return;
  if (RigidBody* rigid = c->BodyRigid()) anim->SetFloat("jump", rigid->Velocity().y);
  // Normalized time 3.9 plus offset 0.2 wraps to 0.1, under half, so jumpLeg becomes +moveAmount.
  const float cycle = Repeat(anim->GetCurrentStateInfo(0).normalized_time + m_RunCycleLegOffset, 1.0f);
  if (c->isGrounded) anim->SetFloat("jumpLeg", (cycle < k_Half ? 1.0f : -1.0f) * moveAmount);
}

}  // namespace mc
