// CameraHandler: start-up angles, the frame-rate request and the spherical follow of the robot.
#include "character/CameraHandler.h"

#include <cmath>

#include "character/CameraValues.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Transform.h"

namespace mc {

namespace {

// Spherical interpolation of two points seen from the origin: the direction turns by the fraction of the
// angle between them and the length changes linearly.
Vec3 SlerpPoint(const Vec3& a, const Vec3& b, float t) {
  t = Clamp01(t);
  const float len_a = Length(a), len_b = Length(b);
  if (len_a < 1e-5f || len_b < 1e-5f) return Lerp(a, b, t);
  const Vec3 dir_a = a / len_a, dir_b = b / len_b;
  const float angle = std::acos(Clamp(Dot(dir_a, dir_b), -1.0f, 1.0f)) * kRad2Deg;
  if (angle < 1e-3f) return Lerp(a, b, t);
  Vec3 turn_axis = Cross(dir_a, dir_b);
  if (SqrLength(turn_axis) < 1e-10f) {  // opposite: any perpendicular will do
    turn_axis = Cross(dir_a, std::fabs(dir_a.y) < 0.99f ? axis::Up : axis::Right);
  }
  const Vec3 dir = AngleAxis(angle * t, turn_axis) * dir_a;
  return dir * (len_a + (len_b - len_a) * t);
}

}  // namespace

void CameraHandler::OnStart() {
  if (Transform* p = pivot.Get()) tiltAngle = DeltaAngle(0.0f, p->LocalEulerAngles().x);
  lookAngle = GetTransform().EulerAngles().y;
  GetEngine().Device().SetTargetFrameRate(kTargetFrameRate);
}

void CameraHandler::OnLateUpdate() {
  Transform* robot = target.Get();
  if (!robot) return;
  const CameraValues defaults;
  const CameraValues& v = values ? *values : defaults;
  Transform& root = GetTransform().Root();
  const float speed = isAiming ? v.aimSpeed : v.moveSpeed;
  root.SetPosition(SlerpPoint(root.Position(), robot->Position(), speed * GetTime().DeltaTime()));
}

}  // namespace mc
