// Downward ray queries of the locomotion abilities.
#include "character/LocomotionQueries.h"

#include "character/RobotController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Transform.h"

namespace mc::locomotion {

namespace {

// The ray starts inside the robot's own capsule; its volumes (and any sensor parented under it) are not
// ground.
bool IsOwnVolume(const RobotController& controller, const RaycastHit& hit) {
  const Transform& root = controller.Body();
  if (hit.rigidbody && hit.rigidbody == controller.BodyRigid()) return true;
  return hit.game_object && hit.game_object->GetTransform().IsChildOf(root);
}

}  // namespace

bool GroundRay(RobotController& controller, const Vec3& origin, float distance, std::uint32_t mask, RaycastHit& hit) {
  PhysicsWorld* physics = PhysicsWorld::Of(controller.GetEngine());
  if (!physics || distance <= 0.0f) return false;
  // Trigger volumes (pickups, quest zones, sensors) are never stood on.
  for (const RaycastHit& h : physics->RaycastAll(origin, -axis::Up, distance, mask, QueryTriggers::Ignore)) {
    if (IsOwnVolume(controller, h)) continue;
    hit = h;
    return true;
  }
  return false;
}

bool OnlyTriggersBelow(RobotController& controller, const Vec3& origin, float distance, std::uint32_t mask) {
  PhysicsWorld* physics = PhysicsWorld::Of(controller.GetEngine());
  if (!physics) return true;
  for (const RaycastHit& h : physics->RaycastAll(origin, -axis::Up, distance, mask, QueryTriggers::Collide)) {
    if (IsOwnVolume(controller, h)) continue;
    if (!h.collider || !h.collider->IsTrigger()) return false;
  }
  return true;
}

}  // namespace mc::locomotion
