// FireFXSmoothCameraOrbit: orbit, zoom and idle auto-rotation of the effect viewer.
#include "character/FireFXSmoothCameraOrbit.h"

#include <cmath>

#include "platform/input/InputRegistry.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Transform.h"

namespace mc {

namespace {
// Turns mouse input into wanted angles and a wanted distance, then eases the camera toward both in
// the late update. The starting angles and distance are read from the camera's pose and its
// target. Drag zoom, orbiting and idle turning exclude one another within a frame, while the wheel
// works alongside any of them.
constexpr float kFireFxInputScale = 0.02f;
constexpr float kDragZoomScale = 0.125f;
}  // namespace

void FireFXSmoothCameraOrbit::OnStart() {
  Transform& self = GetTransform();
  if (!target.Get()) {
    GameObject& made = GetEngine().CreateObjectIn(Owner().GetScene(), "Cam Target");
    made.GetTransform().SetPosition(self.Position() + self.Forward() * distance);
    target = Ref<Transform>(&made.GetTransform(), made.Life());
  }
  distance = mc::Distance(self.Position(), target.Get()->Position());
  currentDistance = desiredDistance = distance;
  const Vec3 angles = self.EulerAngles();
  xDeg = angles.y;
  // Pitch is kept signed: 350 degrees becomes -10, which lies within the default limits, where 350
  // would be clamped to 80.
  yDeg = DeltaAngle(0.0f, angles.x);
}

void FireFXSmoothCameraOrbit::OnLateUpdate() {
  Transform* t = target.Get();
  if (!t) return;
  const InputRegistry& input = GetEngine().Input();
  const float dt = GetTime().DeltaTime();
  const bool alt = input.GetKey("Left Alt") || input.GetKey("Right Alt");
  const bool ctrl = input.GetKey("Left Ctrl") || input.GetKey("Right Ctrl");

  if (input.GetMouseButton(2) && alt && ctrl) {
    // The step scales with the wanted distance, so zooming gets finer close to the target.
    desiredDistance -= input.GetAxis("Mouse Y") * dt * zoomRate * kDragZoomScale * std::fabs(desiredDistance);
    idleTimer = 0.0f;
  } else if (input.GetMouseButton(0)) {
    xDeg += input.GetAxis("Mouse X") * xSpeed * kFireFxInputScale;
    yDeg -= input.GetAxis("Mouse Y") * ySpeed * kFireFxInputScale;
    idleTimer = 0.0f;
  } else {
    idleTimer += dt;
    if (idleTimer > autoRotate) xDeg += autoRotateSpeed * dt;
  }
  yDeg = Clamp(yDeg, yMinLimit, yMaxLimit);

  // The wheel leaves idleTimer alone, so it does not interrupt the idle turning.
  desiredDistance -= input.GetAxis("Mouse ScrollWheel") * dt * zoomRate * std::fabs(desiredDistance);
  desiredDistance = Clamp(desiredDistance, minDistance, maxDistance);
  currentDistance = Lerp(currentDistance, desiredDistance, dt * zoomDampening);

  Transform& self = GetTransform();
  const Quat rotation = Slerp(self.Rotation(), Euler(yDeg, xDeg, 0.0f), dt * zoomDampening);
  // The position is built from the smoothed rotation, so the camera stays aimed at the offset
  // target point while it turns.
  self.SetPositionAndRotation(t->Position() + targetOffset - rotation * axis::Forward * currentDistance, rotation);
}

}  // namespace mc
