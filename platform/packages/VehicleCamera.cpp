// VehicleCamera: trails the car behind its heading with damped yaw and height.
#include "platform/packages/VehicleCamera.h"

#include <cmath>

#include "platform/physics/PhysicsWorld.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"

namespace mc {

namespace {
// Places the camera behind the car at a remembered yaw and height, looking at a point above the
// car. OnEnable and OnLateUpdate both go through Place: the first takes the wanted yaw and height
// at once, the second closes a share of the gap each frame. A wall between the look point and the
// camera then pulls it in.
constexpr float kWallMargin = 0.4f;  // metres kept between the camera and a wall behind the car
}  // namespace

void VehicleCamera::OnEnable() { Snap(); }

void VehicleCamera::Snap() { Place(0.0f, true); }

void VehicleCamera::OnLateUpdate() { Place(GetTime().DeltaTime(), false); }

void VehicleCamera::Place(float dt, bool snap) {
  Transform* car = playerCar.Get();
  if (!car) return;
  const Vec3 forward = car->Forward();
  const Vec3 flat(forward.x, 0.0f, forward.z);
  // A car pointing almost straight up or down has no usable heading, so the last yaw is kept.
  const float wanted_yaw = SqrLength(flat) > 1e-6f ? std::atan2(flat.x, flat.z) * kRad2Deg : yaw_;
  const float wanted_height = car->Position().y + TPSHeight;
  if (snap) {
    yaw_ = wanted_yaw;
    height_ = wanted_height;
  } else {
    // With damping 3 and a 0.02 s frame, 6% of the remaining angle is closed; the clamp stops a
    // long frame from overshooting.
    yaw_ = yaw_ + DeltaAngle(yaw_, wanted_yaw) * Clamp01(TPSRotationDamping * dt);
    height_ = Lerp(height_, wanted_height, TPSHeightDamping * dt);
  }
  const Vec3 behind = Euler(0.0f, yaw_, 0.0f) * axis::Forward * -TPSDistance;
  Vec3 position = car->Position() + behind;
  position.y = height_;
  const Vec3 look_at = car->Position() + Vec3(0.0f, TPSLookHeight, 0.0f);
  if (cullingLayer != 0)
    if (PhysicsWorld* physics = PhysicsWorld::Of(GetEngine())) {
      const Vec3 back = position - look_at;
      const float reach = Length(back);
      RaycastHit hit;
      // The ray runs past the camera by the margin, so a wall just behind it counts too: a hit at
      // 5 m puts the camera at 4.6 m, and never nearer than 0.5 m. The length check guards the
      // division.
      if (reach > 0.01f &&
          physics->Raycast(look_at, back / reach, hit, reach + kWallMargin, cullingLayer, QueryTriggers::Ignore))
        position = look_at + back / reach * std::max(hit.distance - kWallMargin, 0.5f);
    }
  Transform& self = GetTransform();
  self.SetPosition(position);
  const Vec3 look = look_at - position;
  if (SqrLength(look) > 1e-6f) self.SetRotation(LookRotation(look));
}

}  // namespace mc
