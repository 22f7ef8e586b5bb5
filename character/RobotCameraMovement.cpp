// RobotCameraController: placing the camera behind its pivot, clear of walls and ceilings.
#include <cmath>

#include "character/Extent.h"
#include "character/RobotCameraController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Transform.h"

namespace mc {

namespace {

constexpr float kWallMargin = 0.2f;  // the first wall test reaches this far past the camera and stops short of it
constexpr float kCeilingProbeExtra = 0.2f;
constexpr float kLookAhead = 2.0f;  // the camera looks at a point this far in front of the pivot
const Vec4 kFirstTestColour{0.0f, 0.0f, 1.0f, 1.0f};
const Vec4 kSecondTestColour{1.0f, 0.0f, 0.0f, 1.0f};

}  // namespace

void RobotCameraController::OnLateUpdate() { CameraMovement(); }

bool RobotCameraController::CullingRayCast(const Vec3& from, const ClipPlanePoints& to, RaycastHit& hitInfo,
                                           float distance, std::uint32_t cullingLayer, const Vec4& /*color*/) {
  hitInfo = RaycastHit{};
  PhysicsWorld* physics = PhysicsWorld::Of(GetEngine());
  if (!physics) return false;
  const Vec3 corners[] = {to.LowerLeft, to.LowerRight, to.UpperLeft, to.UpperRight};
  bool any = false;
  for (const Vec3& corner : corners) {
    RaycastHit hit;
    // Triggers (pickups, zones) never block the view.
    const bool hit_something =
        physics->Raycast(from, corner - from, hit, distance, cullingLayer, QueryTriggers::Ignore);
    if (hit_something) {
      cullingDistance = any ? std::min(cullingDistance, hit.distance) : hit.distance;
      any = true;
    }
    // Each ray overwrites the record, emptied on a miss: only the last ray's result survives.
    hitInfo = hit_something ? hit : RaycastHit{};
  }
  return any && hitInfo.collider != nullptr;
}

void RobotCameraController::CameraMovement() {
  Transform* followed = currentTarget.Get();
  Transform* pivot = targetLookAt.Get();
  Camera* camera = camera_.Get();
  if (!target.Get() || !pivot || !followed || !camera) return;

  // The pivot's rotation is last frame's here; it turns at the end.
  const Vec3 camDir = Normalized(forward * pivot->Forward() + rightOffset * pivot->Right());
  const Vec3 targetPos = followed->Position() + Vec3(0.0f, offSetPlayerPivot, 0.0f);
  currentTargetPos = targetPos;
  desired_cPos = targetPos + Vec3(0.0f, height, 0.0f);
  current_cPos = targetPos + Vec3(0.0f, currentHeight, 0.0f);

  const ClipPlanePoints oldPoints =
      Extent::NearClipPlanePoints(*camera, current_cPos + camDir * distance, clipPlaneMargin);
  const ClipPlanePoints planePoints =
      Extent::NearClipPlanePoints(*camera, desired_cPos + camDir * distance, clipPlaneMargin);

  if (PhysicsWorld* physics = PhysicsWorld::Of(GetEngine())) {
    RaycastHit hit;
    if (physics->SphereCast(targetPos, checkHeightRadius, axis::Up, hit, cullingHeight + kCeilingProbeExtra,
                            cullingLayer, QueryTriggers::Ignore)) {
      const float span = cullingHeight - height;
      if (std::fabs(span) > 1e-5f) {
        const float t = Clamp01((hit.distance - kCeilingProbeExtra - height) / span);
        cullingHeight = Lerp(height, cullingHeight, t);
      }
    }
  }

  RaycastHit hitInfo;
  if (CullingRayCast(desired_cPos, planePoints, hitInfo, distance + kWallMargin, cullingLayer, kFirstTestColour)) {
    distance = hitInfo.distance - kWallMargin;
    if (distance < defaultDistance) {
      // Close to the wall the pivot sinks toward cullingHeight, so the camera slides under overhangs.
      const float t = Clamp01((hitInfo.distance - cullingMinDist) / cullingMinDist);
      currentHeight = Lerp(cullingHeight, height, t);
      current_cPos = currentTargetPos + Vec3(0.0f, currentHeight, 0.0f);
    }
  } else {
    currentHeight = height;
  }

  if (CullingRayCast(current_cPos, oldPoints, hitInfo, distance, cullingLayer, kSecondTestColour))
    distance = Clamp(cullingDistance, 0.0f, defaultDistance);

  const Vec3 lookPoint =
      current_cPos + pivot->Forward() * kLookAhead + pivot->Right() * Dot(camDir * distance, pivot->Right());
  pivot->SetPosition(current_cPos);
  smoothCameraRotation = resetter > resetTme ? autoRotateSpeed : normalSmoothRotation;
  // Not scaled by time: Slerp clamps the factor, so 5 turns at once and 0.02 is 2 % per frame.
  pivot->SetRotation(Slerp(pivot->Rotation(), Euler(mouseY, mouseX, 0.0f), smoothCameraRotation));

  Transform& self = GetTransform();
  const Vec3 position = current_cPos + camDir * distance;
  self.SetPosition(position);
  self.SetRotation(Euler(EulerAngles(LookRotation(lookPoint - position)) + rotationOffset));
}

}  // namespace mc
