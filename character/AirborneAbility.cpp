// AirborneAbility: extra gravity in the air, the glide and the ground-ray length while rising or falling.
#include "character/AirborneAbility.h"

#include "character/LocomotionQueries.h"
#include "character/RobotController.h"
#include "platform/anim/Animator.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"

namespace mc {

void AirborneAbility::FixedUpdateSteps() {
  if (!isAbilityActive) return;
  RobotController* c = Controller();
  if (!c) return;
  if (c->isGrounded || c->isClimbing || c->isRopeActive || c->isFlying) {
    if (isGliding || c->isGliding) SetGliding(false);
    return;
  }
  RigidBody* rigid = c->BodyRigid();
  if (!rigid) return;
  const float vertical_speed = rigid->Velocity().y;

  if (!isGliding && vertical_speed < -fallToGlideSpeed && HasRoomToGlide()) SetGliding(true);

  // The extra pull is meant as an acceleration on top of world gravity: (g x multiplier - g) makes the
  // total multiplier x g, and a glide applies it to a quarter of g (1.25 g in all with the defaults). Our
  // default force mode takes newtons, so the acceleration is scaled by the body's mass.
  if (PhysicsWorld* physics = PhysicsWorld::Of(GetEngine())) {
    const Vec3 gravity = isGliding ? physics->Gravity() / 4.0f : physics->Gravity();
    rigid->AddForce((gravity * m_GravityMultiplier - gravity) * rigid->Mass());
  }

  // Only a real rise shortens the ray. A body that came to rest on a roof without the ray seeing it (a fast
  // fall sinks into the roof between two steps) reads about zero, or a little above while the solver lifts
  // it out; with the short ray it would never land.
  c->groundCheckDistance = vertical_speed > kRisingSpeed ? kRisingGroundCheckDistance : c->m_OrigGroundCheckDistance;
}

bool AirborneAbility::HasRoomToGlide() const {
  RobotController* c = Controller();
  if (!c) return false;
  const Vec3 origin = c->Body().Position() + axis::Up * kRayStartHeight;
  return locomotion::OnlyTriggersBelow(*c, origin, minHeightForGlide, groundCheckLayerMask);
}

void AirborneAbility::SetGliding(bool gliding) {
  isGliding = gliding;
  if (RobotController* c = Controller()) c->isGliding = gliding;
  if (GameObject* p = particles.Get()) p->SetActive(gliding);
}

void AirborneAbility::UpdateAnimator() {
  if (!isAbilityActive) return;
  RobotController* c = Controller();
  if (!c) return;
  if (Animator* anim = c->Anim()) anim->SetBool("isGliding", isGliding);
}

}  // namespace mc
