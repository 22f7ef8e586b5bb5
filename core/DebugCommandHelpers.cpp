// The debug commands' shared argument check and player placement.
#include "core/DebugCommandHelpers.h"

#include <cmath>

#include "character/RobotCameraController.h"
#include "character/RobotController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"

namespace mc::debug_commands {

namespace {

// The downward ray that finds the ground starts this far above the spot.
constexpr float kDebugGroundProbeHeight = 200.0f;

// The solid surface straight below `spot` nearest the target's own level (the street beside a soldier, not
// the roof of the building next to it), seen through everything that belongs to the player or the target.
bool DebugGroundBelow(Engine& engine, const Vec3& spot, const GameObject& player, const GameObject& target,
                      Vec3& ground) {
  PhysicsWorld* physics = PhysicsWorld::Of(engine);
  if (!physics) return false;
  const Vec3 origin = spot + Vec3(0.0f, kDebugGroundProbeHeight, 0.0f);
  const float level = target.GetTransform().Position().y;
  bool found = false;
  for (const RaycastHit& hit : physics->RaycastAll(origin, Vec3(0.0f, -1.0f, 0.0f), 2.0f * kDebugGroundProbeHeight,
                                                   kAllLayers, QueryTriggers::Ignore)) {
    if (!hit.game_object) continue;
    const Transform& t = hit.game_object->GetTransform();
    if (t.IsChildOf(player.GetTransform()) || t.IsChildOf(target.GetTransform())) continue;
    if (found && std::fabs(hit.point.y - level) >= std::fabs(ground.y - level)) continue;
    ground = hit.point;
    found = true;
  }
  return found;
}

}  // namespace

bool NoArgs(const std::vector<std::string>& args, std::string& error) {
  if (args.empty()) return true;
  error = "takes no arguments";
  return false;
}

bool StandNear(GameObject& player, const GameObject& target, const Vec3& away, float metres, std::string& error) {
  Vec3 ground(0.0f);
  const Vec3 spot = target.GetTransform().Position() + Normalized(away) * metres;
  if (!DebugGroundBelow(player.GetEngine(), spot, player, target, ground)) {
    error = "no ground there";
    return false;
  }
  // The robot's root is at its feet.
  player.GetTransform().SetPosition(ground);
  if (RigidBody* body = player.GetComponent<RigidBody>()) {
    body->SetVelocity(Vec3(0.0f));
    body->SetAngularVelocity(Vec3(0.0f));
  }
  return true;
}

void FaceToward(GameObject& player, const Vec3& point, GameObject* camera) {
  if (RobotController* robot = player.GetComponent<RobotController>()) {
    robot->SetBodyTarget(point);
    if (camera)
      if (RobotCameraController* orbit = camera->GetComponent<RobotCameraController>()) orbit->SnapBehindTarget();
    return;
  }
  const Vec3 toward(point.x - player.GetTransform().Position().x, 0.0f,
                    point.z - player.GetTransform().Position().z);
  if (SqrLength(toward) > 0.0f) player.GetTransform().SetRotation(LookRotation(toward));
}

}  // namespace mc::debug_commands
