// CheckGrounded: the downward ground ray and the foot snap.
#include "character/CheckGrounded.h"

#include "character/LocomotionQueries.h"
#include "character/RobotController.h"
#include "platform/anim/Animator.h"
#include "platform/runtime/Transform.h"

namespace mc {

// Casts the ground ray each physics step and publishes the flag and surface normal to the
// controller, moving the body onto the hit point; UpdateAnimator later forwards the flag. While
// the ability is inactive, the controller keeps its last values.
void CheckGrounded::FixedUpdateSteps() {
  if (!isAbilityActive) return;
  RobotController* c = Controller();
  if (!c) return;
  Transform& body = c->Body();
  const Vec3 origin = body.Position() + axis::Up * kRayStartHeight;
  RaycastHit hit;
  if (locomotion::GroundRay(*c, origin, c->groundCheckDistance, groundedLayerMask, hit)) {
    c->groundNormal = hit.normal;
    isGrounded = true;
    body.SetPosition(hit.point);
  } else {
    isGrounded = false;
    // Airborne, the normal returns to straight up so the last slope does not linger.
    c->groundNormal = axis::Up;
  }
  c->isGrounded = isGrounded;
}

void CheckGrounded::UpdateAnimator() {
  if (!isAbilityActive) return;
  RobotController* c = Controller();
  if (!c) return;
  if (Animator* anim = c->Anim()) anim->SetBool("isGrounded", isGrounded);
}

}  // namespace mc
