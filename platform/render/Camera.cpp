// Camera matrices and the conversions between screen, viewport and world points.
#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/RenderSystem.h"
#include "platform/runtime/Engine.h"

namespace mc {

// Every pixel conversion starts here: PixelRect scales by this size, and Aspect, the projection
// and the screen point conversions all go through PixelRect.
Vec2 Camera::TargetSize() const {
  if (target_) return target_->Size();
  if (RenderSystem* system = GetEngine().GetSystem<RenderSystem>()) return system->ScreenSize();
  return kDefaultScreenSize;
}

Rect Camera::PixelRect() const {
  Vec2 size = TargetSize();
  // The two corners are clamped, not the width, so a rectangle hanging over an edge loses only the
  // part outside: x -0.25 with width 0.5 gives x0 = 0 and x1 = 0.25, a quarter of the target.
  float x0 = Clamp01(rect_.x), y0 = Clamp01(rect_.y);
  float x1 = Clamp01(rect_.x + rect_.width), y1 = Clamp01(rect_.y + rect_.height);
  return {x0 * size.x, y0 * size.y, std::max(x1 - x0, 0.0f) * size.x, std::max(y1 - y0, 0.0f) * size.y};
}

float Camera::Aspect() const {
  Rect r = PixelRect();
  // An empty rectangle gives 1, which keeps a zero or a division by zero out of the projection.
  return r.height > 0.0f && r.width > 0.0f ? r.width / r.height : 1.0f;
}

Mat4 Camera::ViewMatrix() const {
  const Transform& t = GetTransform();
  Mat4 world = glm::translate(Mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
  // Our cameras look along +Z; OpenGL's eye space looks along -Z.
  return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
}

Mat4 Camera::ProjectionMatrix() const {
  float aspect = Aspect();
  if (orthographic_) {
    float s = orthographic_size_;
    return glm::ortho(-s * aspect, s * aspect, -s, s, near_, far_);
  }
  return glm::perspective(field_of_view_ * kDeg2Rad, aspect, near_, far_);
}

Ray Camera::ViewportPointToRay(const Vec3& viewport) const {
  Mat4 inverse = glm::inverse(ViewProjectionMatrix());
  // Maps 0..1 to clip space's -1..1, so 0.5 becomes 0, the centre. The viewport's z plays no part
  // in the ray.
  Vec2 ndc{viewport.x * 2.0f - 1.0f, viewport.y * 2.0f - 1.0f};
  Vec4 a = inverse * Vec4(ndc, -1.0f, 1.0f);
  Vec4 b = inverse * Vec4(ndc, 1.0f, 1.0f);
  Vec3 near_point = Vec3(a) / a.w, far_point = Vec3(b) / b.w;
  return {near_point, Normalized(far_point - near_point)};
}

Ray Camera::ScreenPointToRay(const Vec3& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
  Vec4 eye = ViewMatrix() * Vec4(world, 1.0f);
  Vec4 clip = ProjectionMatrix() * eye;
  float w = clip.w != 0.0f ? clip.w : 1e-12f;
  // Eye space looks down -Z, so negating gives a positive depth in front of the camera and a
  // negative one behind it.
  return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, -eye.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewport) const {
  // Eye depth changes linearly between the near-plane and far-plane points of the same viewport point,
  // for perspective and orthographic views alike.
  Mat4 inverse = glm::inverse(ViewProjectionMatrix());
  Vec2 ndc{viewport.x * 2.0f - 1.0f, viewport.y * 2.0f - 1.0f};
  Vec4 a = inverse * Vec4(ndc, -1.0f, 1.0f);
  Vec4 b = inverse * Vec4(ndc, 1.0f, 1.0f);
  Vec3 near_point = Vec3(a) / a.w, far_point = Vec3(b) / b.w;
  // A depth of near_ gives 0 and far_ gives 1; depths outside that range extrapolate along the
  // same line.
  float t = (viewport.z - near_) / (far_ - near_);
  return near_point + (far_point - near_point) * t;
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Vec3 Camera::ScreenToViewportPoint(const Vec3& screen) const {
  Rect r = PixelRect();
  return {r.width > 0.0f ? (screen.x - r.x) / r.width : 0.0f, r.height > 0.0f ? (screen.y - r.y) / r.height : 0.0f,
          screen.z};
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& viewport) const {
  Rect r = PixelRect();
  return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Camera* Camera::Main(Engine& engine) {
  if (RenderSystem* system = engine.GetSystem<RenderSystem>()) {
    // With a render system its list alone decides; the scan below, which must check Enabled
    // itself, runs only without one.
    for (Camera* c : system->Cameras())
      if (c->Owner().CompareTag("MainCamera")) return c;
    return nullptr;
  }
  for (Camera* c : engine.FindAll<Camera>())
    if (c->Enabled() && c->Owner().CompareTag("MainCamera")) return c;
  return nullptr;
}

bool FrontFaceCounterClockwise(const Mat4& view, const Mat4& projection) {
  // ViewMatrix flips z, so this is -1 for an ordinary camera and the result is false. A negative
  // orthographic size negates both projection scales, leaving their product positive and the
  // winding unchanged; mirroring one axis alone reverses it.
  float view_sign = glm::determinant(glm::mat3(view));
  float projection_sign = projection[0][0] * projection[1][1];
  return view_sign * projection_sign > 0.0f;
}

}  // namespace mc
