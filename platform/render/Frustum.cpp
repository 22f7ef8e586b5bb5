// Plane extraction and box tests.
#include "platform/render/Frustum.h"

#include <cstdint>
#include <cstring>

namespace mc {

namespace {

// Four floats in one register, and the result of comparing two of them lane by lane.
typedef float FrustumQuad __attribute__((vector_size(16)));
typedef std::int32_t FrustumMask __attribute__((vector_size(16)));

FrustumQuad FrustumLoad(const float* four) {
  FrustumQuad q;
  std::memcpy(&q, four, sizeof q);
  return q;
}

}  // namespace

Frustum Frustum::FromMatrix(const Mat4& m) {
  Frustum f;
  Vec4 row0{m[0][0], m[1][0], m[2][0], m[3][0]};
  Vec4 row1{m[0][1], m[1][1], m[2][1], m[3][1]};
  Vec4 row2{m[0][2], m[1][2], m[2][2], m[3][2]};
  Vec4 row3{m[0][3], m[1][3], m[2][3], m[3][3]};
  f.planes_ = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
  for (Vec4& p : f.planes_) {
    float len = glm::length(Vec3(p));
    if (len > 0.0f) p /= len;
  }
  for (std::size_t lane = 0; lane < 8; ++lane) {
    const Vec4& p = f.planes_[lane % 6];
    f.x_[lane] = p.x;
    f.y_[lane] = p.y;
    f.z_[lane] = p.z;
    f.w_[lane] = p.w;
    f.abs_x_[lane] = std::fabs(p.x);
    f.abs_y_[lane] = std::fabs(p.y);
    f.abs_z_[lane] = std::fabs(p.z);
  }
  return f;
}

bool Frustum::Contains(const Vec3& point) const {
  for (const Vec4& p : planes_)
    if (glm::dot(Vec3(p), point) + p.w < 0.0f) return false;
  return true;
}

bool Frustum::Intersects(const Bounds& b) const {
  // Four planes at a time, each lane working term by term in the order of the vector form (the dot
  // product's first two terms, then the third), so the same bits come out; this runs for every renderer
  // a camera tests.
  using Quad = FrustumQuad;
  const float cx = b.center.x, cy = b.center.y, cz = b.center.z;
  const float ex = b.extents.x, ey = b.extents.y, ez = b.extents.z;
  FrustumMask outside{0, 0, 0, 0};
  for (std::size_t lane = 0; lane < 8; lane += 4) {
    // Distance of the box corner furthest along each plane's normal.
    const Quad reach = FrustumLoad(&abs_x_[lane]) * ex + FrustumLoad(&abs_y_[lane]) * ey + FrustumLoad(&abs_z_[lane]) * ez;
    const Quad distance = FrustumLoad(&x_[lane]) * cx + FrustumLoad(&y_[lane]) * cy + FrustumLoad(&z_[lane]) * cz;
    outside |= distance + FrustumLoad(&w_[lane]) + reach < 0.0f;
  }
  return (outside[0] | outside[1] | outside[2] | outside[3]) == 0;
}

}  // namespace mc
