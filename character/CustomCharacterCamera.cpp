// CustomCharacterCamera: focus point, orbit input, alignment and the obstruction box cast.
#include "character/CustomCharacterCamera.h"

#include <cmath>

#include "platform/input/InputRegistry.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Transform.h"

namespace mc {

namespace {

// Orbits a focus point that trails the target. Each late update moves the focus, takes the orbit
// angles from input or, failing that, from the direction of travel, then places the camera behind
// the focus and pulls it in when something blocks the view. Alignment compares the focus with its
// previous position, so the focus must be updated first.
constexpr float kManualInputThreshold = 0.001f;
constexpr float kMinAlignMovementSqr = 1e-6f;

// Heading of a unit ground direction (x, z), degrees 0..360 clockwise from +Z.
float HeadingOf(Vec2 direction) {
  // acos only covers 0 to 180, so a negative x is mirrored: (-1, 0) gives 90, then 270. The clamp
  // stops rounding from pushing the input outside acos's domain.
  const float angle = std::acos(Clamp(direction.y, -1.0f, 1.0f)) * kRad2Deg;
  return direction.x < 0.0f ? 360.0f - angle : angle;
}

}  // namespace

void CustomCharacterCamera::OnStart() {
  if (Transform* focus = Focus.Get()) focusPoint = focus->Position();
  // Equal points mean no movement is seen before the first update.
  previousFocusPoint = focusPoint;
  ConstrainAngles();
  GetTransform().SetRotation(Euler(orbitAngles.x, orbitAngles.y, 0.0f));
}

void CustomCharacterCamera::OnLateUpdate() {
  if (!Focus.Get()) return;
  UpdateFocusPoint();
  Quat lookRotation;
  // Alignment is tried only when there is no manual input, so the two never turn the camera in the
  // same frame.
  if (ManualRotation() || AutomaticRotation()) {
    ConstrainAngles();
    lookRotation = Euler(orbitAngles.x, orbitAngles.y, 0.0f);
  } else {
    lookRotation = GetTransform().Rotation();
  }

  const Vec3 lookDirection = lookRotation * axis::Forward;
  Vec3 lookPosition = focusPoint - lookDirection * Distance;
  if (PhysicsWorld* physics = PhysicsWorld::Of(GetEngine())) {
    // Sweep the near-plane rectangle from the focus point back toward the camera.
    RaycastHit hit;
    if (physics->BoxCast(focusPoint, CameraHalfExtends(), -lookDirection, hit, lookRotation, Distance,
                         ObstructionMask, QueryTriggers::Ignore))
      lookPosition = focusPoint - lookDirection * hit.distance;
  }
  GetTransform().SetPositionAndRotation(lookPosition, lookRotation);
}

void CustomCharacterCamera::UpdateFocusPoint() {
  previousFocusPoint = focusPoint;
  const Vec3 target = Focus.Get()->Position();
  if (FocusRadius <= 0.0f) {
    focusPoint = target;
    return;
  }
  // Qualified because the member Distance hides the function of that name.
  const float lag = mc::Distance(target, focusPoint);
  float t = 1.0f;
  // t is the share of the gap that remains. A FocusCentering of 0.5 halves the gap every second,
  // whatever the frame rate.
  if (lag > 0.01f && FocusCentering > 0.0f) t = std::pow(1.0f - FocusCentering, GetTime().UnscaledDeltaTime());
  // Caps the gap at the radius: a lag of 4 with radius 1 gives t = 0.25, leaving the focus 1 unit
  // away.
  if (lag > FocusRadius) t = std::min(t, FocusRadius / lag);
  focusPoint = target + (focusPoint - target) * t;
}

bool CustomCharacterCamera::ManualRotation() {
  const InputRegistry& input = GetEngine().Input();
  // The vertical axis comes first because orbitAngles.x is the pitch.
  const Vec2 in{input.GetAxis("Vertical Camera"), input.GetAxis("Horizontal Camera")};
  if (std::fabs(in.x) <= kManualInputThreshold && std::fabs(in.y) <= kManualInputThreshold) return false;
  orbitAngles += RotationSpeed * GetTime().UnscaledDeltaTime() * in;
  lastManualRotationTime = GetTime().UnscaledTime();
  return true;
}

bool CustomCharacterCamera::AutomaticRotation() {
  if (GetTime().UnscaledTime() - lastManualRotationTime < AlignDelay) return false;
  const Vec2 movement{focusPoint.x - previousFocusPoint.x, focusPoint.z - previousFocusPoint.z};
  const float movementSqr = glm::dot(movement, movement);
  // Ignores steps shorter than 0.001 units, which also keeps the division below from meeting zero.
  if (movementSqr < kMinAlignMovementSqr) return false;

  const float heading = HeadingOf(movement / std::sqrt(movementSqr));
  const float deltaAbs = std::fabs(DeltaAngle(orbitAngles.y, heading));
  // Small moves turn slowly; near the target angle, and when moving straight at the camera, damp the turn.
  float change = RotationSpeed * std::min(GetTime().UnscaledDeltaTime(), movementSqr);
  // With a range of 45, a heading 9 degrees off turns at 9 / 45 = 0.2 of the rate.
  if (deltaAbs < AlignmentSmoothingRange)
    change *= deltaAbs / AlignmentSmoothingRange;
  else if (180.0f - deltaAbs < AlignmentSmoothingRange)
    change *= (180.0f - deltaAbs) / AlignmentSmoothingRange;
  orbitAngles.y = MoveTowardsAngle(orbitAngles.y, heading, change);
  return true;
}

void CustomCharacterCamera::ConstrainAngles() {
  orbitAngles.x = Clamp(orbitAngles.x, MinVerticalAngle, MaxVerticalAngle);
  // Wraps the yaw, so -10 becomes 350.
  orbitAngles.y = Repeat(orbitAngles.y, 360.0f);
}

Vec3 CustomCharacterCamera::CameraHalfExtends() const {
  const Camera* camera = GetComponent<Camera>();
  const float near = camera ? camera->NearClipPlane() : 0.3f;
  const float fov = camera ? camera->FieldOfView() : 60.0f;
  const float aspect = camera ? camera->Aspect() : 16.0f / 9.0f;
  // Half the near plane's height: near 0.3 and a 60 degree view give about 0.173.
  const float half_height = near * std::tan(0.5f * fov * kDeg2Rad);
  return {half_height * aspect, half_height, 0.01f};  // a thin slab: the sweep needs some depth
}

}  // namespace mc
