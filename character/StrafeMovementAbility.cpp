// StrafeMovementAbility: facing the camera while strafing, and the strafe clips' root motion.
#include "character/StrafeMovementAbility.h"

#include "character/RobotController.h"
#include "platform/anim/Animator.h"
#include "platform/physics/RigidBody.h"
#include "platform/runtime/Transform.h"

namespace mc {

// Copies the input axes and the strafe decision even for a dead robot; only the turn at the end is
// skipped then. OnAnimatorMoveStep reads the isStrafing flag set here.
void StrafeMovementAbility::FixedUpdateSteps() {
  if (!isAbilityActive) return;
  RobotController* c = Controller();
  if (!c) return;
  const InputModel& input = c->actualInput;
  forward = input.vertical;
  strafe = input.horizontal;
  canStrafe = c->isAiming || input.lazerAttack || c->customAction;
  c->isStrafing = canStrafe;

  // Laser eyes and flight also turn the body to the camera, though neither sets isStrafing here.
  if (c->isDead || !(c->isStrafing || c->lazerEyeActive || c->isFlying)) return;
  Vec3 look = input.strafeMoveDirection;
  look.y = 0.0f;
  if (look == Vec3(0.0f)) return;  // camera straight up or down: keep the heading
  Transform& body = c->Body();
  // Covers a share of the remaining angle: rotateSpeed 8 with a 0.02 s frame gives 0.16 of it, so
  // the turn slows as it closes in.
  body.SetRotation(Slerp(body.Rotation(), LookRotation(look), rotateSpeed * c->delta));
}

void StrafeMovementAbility::UpdateAnimator() {
  // Runs whatever the switch says.
  RobotController* c = Controller();
  if (!c || c->isClimbing) return;
  Animator* anim = c->Anim();
  if (!anim) return;
  anim->SetFloat("forward", forward, 0.1f, c->delta);
  anim->SetFloat("strafe", strafe, 0.1f, c->delta);
  anim->SetBool("isStrafing", canStrafe);
}

void StrafeMovementAbility::OnAnimatorMoveStep() {
  if (!isAbilityActive) return;
  RobotController* c = Controller();
  if (!c || c->isDead || !(c->isStrafing || c->lazerEyeActive)) return;
  Animator* anim = c->Anim();
  RigidBody* rigid = c->BodyRigid();
  if (!anim || !rigid || c->delta <= 0.0f) return;
  // Turns the clip's displacement into a speed: 0.05 m in a 0.02 s frame gives 2.5 m/s. The
  // division is why a zero delta returns early.
  rigid->SetHorizontalVelocity(anim->DeltaPosition() * strafeSpeedMultiplier / c->delta);
}

}  // namespace mc
