// MouseOrbitController: pointer orbit and wheel zoom.
#include "character/MouseOrbitController.h"

#include "platform/input/InputRegistry.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Transform.h"

namespace mc {

namespace {
constexpr float kOrbitInputScale = 0.02f;
constexpr float kWheelZoom = 5.0f;
}  // namespace

void MouseOrbitController::OnStart() {
  const Vec3 angles = GetTransform().EulerAngles();
  x = angles.y;
  y = Clamp(DeltaAngle(0.0f, angles.x), yMinLimit, yMaxLimit);
}

void MouseOrbitController::OnLateUpdate() {
  Transform* t = target.Get();
  if (!t) return;
  const InputRegistry& input = GetEngine().Input();
  if (input.GetMouseButton(0)) {
    // The yaw speed grows with the distance so the view sweeps at a similar pace near and far.
    x += input.GetAxis("Mouse X") * XSpeed * Distance * kOrbitInputScale;
    y -= input.GetAxis("Mouse Y") * YSpeed * kOrbitInputScale;
    y = Clamp(y, yMinLimit, yMaxLimit);
    Distance -= kWheelZoom * input.GetAxis("Mouse ScrollWheel");
  }
  const Quat rotation = Euler(y, x, 0.0f);
  GetTransform().SetPositionAndRotation(t->Position() - rotation * axis::Forward * Distance, rotation);
}

}  // namespace mc
