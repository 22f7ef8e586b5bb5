// FreeMovementAbility: facing the stick on the ground plane, and root motion turned into body velocity.
#include "character/FreeMovementAbility.h"

#include "character/RobotController.h"
#include "platform/anim/Animator.h"
#include "platform/physics/RigidBody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"

namespace mc {

namespace {

bool CanRotate(const RobotController& c) {
  return !c.isDead && !c.lazerEyeActive && !c.isStrafing && !c.isClimbing && !c.isRopeActive && !c.customAction &&
         !c.isFlying;
}

bool CanMove(const RobotController& c) {
  return c.isGrounded && !c.isDead && !c.isStrafing && !c.lazerEyeActive && !c.isClimbing && !c.customAction &&
         !c.isRopeActive;
}

}  // namespace

void FreeMovementAbility::FixedUpdateSteps() {
  if (!isAbilityActive) return;
  RobotController* c = Controller();
  if (!c) return;
  const InputModel& input = c->actualInput;
  moveAmount = input.MoveAmount();
  if (input.sprintInput) moveAmount += sprintAddition;

  if (!CanRotate(*c)) return;
  Transform& body = c->Body();
  Vec3 direction = input.freeMoveDirection;
  if (Length(direction) > 1.0f) direction = Normalized(direction);
  direction = ProjectOnPlane(direction, c->groundNormal);
  if (direction == Vec3(0.0f)) direction = body.Forward();
  // Flattened after the projection, so a slope bends the heading but never tilts the robot.
  direction.y = 0.0f;
  if (direction == Vec3(0.0f)) return;  // facing straight up or down: no heading to turn to
  const float speed = input.sprintInput ? kSprintRotateSpeed : rotateSpeed;
  body.SetRotation(Slerp(body.Rotation(), LookRotation(direction), speed * c->delta));
}

void FreeMovementAbility::UpdateAnimator() {
  if (!isAbilityActive) return;
  RobotController* c = Controller();
  if (!c) return;
  if (Animator* anim = c->Anim()) anim->SetFloat("moveAmount", moveAmount, 0.1f, c->delta);
}

void FreeMovementAbility::OnAnimatorMoveStep() {
  // Runs whatever the switch says: with it off "moveAmount" stays put, so the clip's motion is the idle's.
  RobotController* c = Controller();
  if (!c || !CanMove(*c)) return;
  Animator* anim = c->Anim();
  RigidBody* rigid = c->BodyRigid();
  if (anim && rigid && c->delta > 0.0f) {
    const float scale = c->isTornadoActive ? tornadoMovement : freeMoveMultiplier;
    const Vec3 velocity = anim->DeltaPosition() * scale / c->delta;
    rigid->SetHorizontalVelocity(velocity);
  }
  if (GameObject* particles = sprintParticles.Get()) {
    const bool sprinting = moveAmount > 1.0f;
    if (particles->ActiveSelf() != sprinting) particles->SetActive(sprinting);
  }
}

}  // namespace mc
