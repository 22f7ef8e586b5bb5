// Math helpers over GLM.
#include "platform/math/Math.h"

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/quaternion.hpp>

namespace mc {

// Scalar, vector and rotation helpers, all free functions without stored state; SmoothDamp keeps
// its velocity in a variable the caller owns. The larger ones build on the small ones: angle
// helpers wrap through Repeat, blends clamp their factor with Clamp01, and most rotation code goes
// through Normalized. Degenerate input such as a zero vector is generally caught by a small
// threshold and given a plain result instead of a division by zero. Angles are degrees at the
// interface and radians only inside.
float Clamp(float v, float lo, float hi) { return std::max(lo, std::min(hi, v)); }
float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
// The lower bound is applied last, so it wins if the bounds are swapped: Clamp(5, 10, 0) gives 10.
int Clamp(int v, int lo, int hi) { return std::max(lo, std::min(hi, v)); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// Equal ends would divide by zero, so they give 0. Descending ranges work: from 10 to 0, the value
// 2.5 gives 0.75.
float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }

float MoveTowards(float current, float target, float max_delta) {
  // Landing exactly on the target when it is within reach prevents stepping past it. A negative
  // max_delta never passes this test and moves away from the target.
  if (std::fabs(target - current) <= max_delta) return target;
  return current + (target > current ? max_delta : -max_delta);
}

// floor rounds down, so negative input wraps upwards: Repeat(-30, 360) is -30 + 360 = 330.
// Rounding can make the result equal to length itself. The length must not be zero.
float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }

float DeltaAngle(float from_deg, float to_deg) {
  // From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it wraps to 340 and becomes
  // -20. Exactly half a turn stays +180.
  float d = Repeat(to_deg - from_deg, 360.0f);
  return d > 180.0f ? d - 360.0f : d;
}

float MoveTowardsAngle(float current_deg, float target_deg, float max_delta) {
  float delta = DeltaAngle(current_deg, target_deg);
  if (-max_delta < delta && delta < max_delta) return target_deg;
  // Moving towards current + delta takes the short way round, and the result is not wrapped: from
  // 350 to 10 with a step of 15 it is 365.
  return MoveTowards(current_deg, current_deg + delta, max_delta);
}

bool Approximately(float a, float b) {
  // The tolerance grows with the larger magnitude, about 0.001 near 1000, but never drops below
  // 0.000008, so values near zero can still match.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8.0f);
}

float SmoothDamp(float current, float target, float& velocity, float smooth_time, float dt, float max_speed) {
  smooth_time = std::max(0.0001f, smooth_time);
  float omega = 2.0f / smooth_time;
  float x = omega * dt;
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float original_to = target;
  float max_change = max_speed * smooth_time;
  change = Clamp(change, -max_change, max_change);
  // After the distance is capped, the spring aims at a nearer point, which is what limits the
  // speed. The real target stays in original_to for the overshoot test.
  target = current - change;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // Never overshoot the target.
  if ((original_to - current > 0.0f) == (output > original_to)) {
    output = original_to;
    // Output has just been set to the target, so the velocity becomes 0 and the next call starts
    // at rest.
    velocity = dt > 0.0f ? (output - original_to) / dt : 0.0f;
  }
  return output;
}

float Length(const Vec3& v) { return glm::length(v); }
float SqrLength(const Vec3& v) { return glm::dot(v, v); }
float Distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }
float Dot(const Vec3& a, const Vec3& b) { return glm::dot(a, b); }
Vec3 Cross(const Vec3& a, const Vec3& b) { return glm::cross(a, b); }

Vec3 Normalized(const Vec3& v) {
  float len = glm::length(v);
  return len > 1e-5f ? v / len : Vec3(0.0f);
}

Vec3 ClampLength(const Vec3& v, float max_length) {
  float len = glm::length(v);
  return len > max_length && len > 0.0f ? v * (max_length / len) : v;
}

Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float max_delta) {
  Vec3 d = target - current;
  float len = glm::length(d);
  // The zero test matters when max_delta is negative: without it, identical points would divide by
  // a zero length.
  if (len <= max_delta || len == 0.0f) return target;
  return current + d / len * max_delta;
}

Vec3 Project(const Vec3& v, const Vec3& on_normal) {
  float sqr = glm::dot(on_normal, on_normal);
  // Dividing by the squared length lets on_normal have any length: (3, 4, 0) onto (2, 0, 0) is 6 /
  // 4 = 1.5 times the normal, giving (3, 0, 0). A near-zero normal gives zero, so ProjectOnPlane
  // then returns v unchanged.
  return sqr < 1e-12f ? Vec3(0.0f) : on_normal * (glm::dot(v, on_normal) / sqr);
}

Vec3 ProjectOnPlane(const Vec3& v, const Vec3& plane_normal) { return v - Project(v, plane_normal); }
// The normal must have unit length; nothing here normalizes it.
Vec3 Reflect(const Vec3& v, const Vec3& normal) { return v - 2.0f * glm::dot(v, normal) * normal; }

float Angle(const Vec3& from, const Vec3& to) {
  float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  if (denom < 1e-15f) return 0.0f;
  // Rounding can push the cosine slightly past 1, where acos returns NaN, hence the clamp.
  return std::acos(Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f)) * kRad2Deg;
}

float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& ax) {
  float a = Angle(from, to);
  // The axis only chooses the sign: Forward to Right about Up is +90, and the reverse is -90.
  return glm::dot(ax, glm::cross(from, to)) < 0.0f ? -a : a;
}

Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smooth_time, float dt,
                float max_speed) {
  // Each axis is damped alone, so max_speed limits each component rather than the length of the
  // velocity.
  return {SmoothDamp(current.x, target.x, velocity.x, smooth_time, dt, max_speed),
          SmoothDamp(current.y, target.y, velocity.y, smooth_time, dt, max_speed),
          SmoothDamp(current.z, target.z, velocity.z, smooth_time, dt, max_speed)};
}

Quat AngleAxis(float deg, const Vec3& ax) { return glm::angleAxis(deg * kDeg2Rad, Normalized(ax)); }

Quat Euler(float x_deg, float y_deg, float z_deg) {
  return AngleAxis(y_deg, axis::Up) * AngleAxis(x_deg, axis::Right) * AngleAxis(z_deg, axis::Forward);
}

Quat Euler(const Vec3& deg) { return Euler(deg.x, deg.y, deg.z); }

Vec3 EulerAngles(const Quat& q) {
  // Inverse of Y * X * Z.
  Vec3 f = q * axis::Forward;
  Vec3 u = q * axis::Up;
  // With Euler's order, forward's y is minus the sine of the pitch: a pitch of 30 gives f.y = -0.5
  // and asin(0.5) = 30.
  float x = std::asin(Clamp(-f.y, -1.0f, 1.0f));
  float y, z;
  // Within about 0.8 degrees of straight up or down, the terms used for yaw and roll shrink
  // towards zero and their atan2 results become unreliable.
  if (std::fabs(f.y) < 0.9999f) {
    y = std::atan2(f.x, f.z);
    Vec3 r = q * axis::Right;
    z = std::atan2(r.y, u.y);
  } else {
    // Gimbal lock: fold the roll into the yaw.
    Vec3 r = q * axis::Right;
    y = std::atan2(-r.z, r.x);
    z = 0.0f;
  }
  auto wrap = [](float rad) { return Repeat(rad * kRad2Deg, 360.0f); };
  return {wrap(x), wrap(y), wrap(z)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  Vec3 f = Normalized(forward);
  if (glm::dot(f, f) < 1e-10f) return kIdentity;
  Vec3 r = glm::cross(up, f);
  // An up that is zero or parallel to forward gives no sideways direction, so another reference is
  // used: world up, or world forward when looking nearly vertically.
  if (glm::dot(r, r) < 1e-10f) r = glm::cross(std::fabs(f.y) < 0.99f ? axis::Up : axis::Forward, f);
  r = glm::normalize(r);
  Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: where X, Y and Z go
  return glm::normalize(glm::quat_cast(m));
}

Quat FromToRotation(const Vec3& from, const Vec3& to) {
  Vec3 a = Normalized(from), b = Normalized(to);
  if (glm::dot(a, a) < 1e-10f || glm::dot(b, b) < 1e-10f) return kIdentity;
  // glm::rotation expects unit vectors, which is why both inputs are normalized and zero ones
  // turned away first.
  return glm::rotation(a, b);
}

Quat Slerp(const Quat& a, const Quat& b, float t) { return glm::normalize(glm::slerp(a, b, Clamp01(t))); }

float Angle(const Quat& a, const Quat& b) {
  // q and -q are the same rotation, so the sign of the dot product is dropped. Differences below
  // roughly 0.16 degrees count as 0.
  float d = std::fabs(glm::dot(a, b));
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(std::min(d, 1.0f)) * 2.0f * kRad2Deg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float max_deg) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  // The share of the arc to cover: 30 of 90 degrees gives t = 1/3. The zero case above avoids
  // dividing by zero and lands exactly on the goal.
  return Slerp(from, to, std::min(1.0f, max_deg / angle));
}

Quat Inverse(const Quat& q) { return glm::inverse(q); }
Vec3 Rotate(const Quat& q, const Vec3& v) { return q * v; }

Mat4 Compose(const Vec3& position, const Quat& rotation, const Vec3& scale) {
  Mat4 m = glm::mat4_cast(rotation);
  // Scaling the rotation's columns applies the scale along the object's own axes, before it is
  // rotated.
  m[0] *= scale.x;
  m[1] *= scale.y;
  m[2] *= scale.z;
  m[3] = Vec4(position, 1.0f);
  return m;
}

}  // namespace mc
