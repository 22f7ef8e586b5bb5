// Vectors, quaternions and the helpers game code uses, in one convention: Y up, +Z forward, metres, degrees.
#pragma once

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace mc {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

namespace axis {
inline constexpr Vec3 Right{1, 0, 0};
inline constexpr Vec3 Up{0, 1, 0};
inline constexpr Vec3 Forward{0, 0, 1};
}  // namespace axis

inline const Quat kIdentity{1, 0, 0, 0};

float Clamp(float v, float lo, float hi);
float Clamp01(float v);
int Clamp(int v, int lo, int hi);
float Lerp(float a, float b, float t);  // t clamped to 0..1
float InverseLerp(float a, float b, float v);
float MoveTowards(float current, float target, float max_delta);
float DeltaAngle(float from_deg, float to_deg);  // shortest signed difference, -180..180
float MoveTowardsAngle(float current_deg, float target_deg, float max_delta);
float Repeat(float t, float length);
bool Approximately(float a, float b);
// Critically damped spring towards target; velocity is carried between calls.
float SmoothDamp(float current, float target, float& velocity, float smooth_time, float dt,
                 float max_speed = INFINITY);

float Length(const Vec3& v);
float SqrLength(const Vec3& v);
float Distance(const Vec3& a, const Vec3& b);
float Dot(const Vec3& a, const Vec3& b);
Vec3 Cross(const Vec3& a, const Vec3& b);
Vec3 Normalized(const Vec3& v);  // zero stays zero
Vec3 ClampLength(const Vec3& v, float max_length);
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);  // t clamped
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float max_delta);
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& plane_normal);
Vec3 Project(const Vec3& v, const Vec3& on_normal);
Vec3 Reflect(const Vec3& v, const Vec3& normal);
float Angle(const Vec3& from, const Vec3& to);  // unsigned, degrees
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smooth_time, float dt,
                float max_speed = INFINITY);

Quat Euler(float x_deg, float y_deg, float z_deg);  // applied Z, then X, then Y
Quat Euler(const Vec3& deg);
Vec3 EulerAngles(const Quat& q);  // degrees, each 0..360
Quat AngleAxis(float deg, const Vec3& axis);
// Rotation whose +Z points along forward and whose +Y leans to up; identity for a zero forward.
Quat LookRotation(const Vec3& forward, const Vec3& up = axis::Up);
Quat FromToRotation(const Vec3& from, const Vec3& to);
Quat Slerp(const Quat& a, const Quat& b, float t);  // t clamped
Quat RotateTowards(const Quat& from, const Quat& to, float max_deg);
Quat Inverse(const Quat& q);
float Angle(const Quat& a, const Quat& b);  // degrees
Vec3 Rotate(const Quat& q, const Vec3& v);

// Translation, rotation, scale.
Mat4 Compose(const Vec3& position, const Quat& rotation, const Vec3& scale);

}  // namespace mc
