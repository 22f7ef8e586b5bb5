// Plane extraction and box tests.
#include "platform/render/Frustum.h"

namespace mc {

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
  return f;
}

bool Frustum::Contains(const Vec3& point) const {
  for (const Vec4& p : planes_)
    if (glm::dot(Vec3(p), point) + p.w < 0.0f) return false;
  return true;
}

bool Frustum::Intersects(const Bounds& b) const {
  for (const Vec4& p : planes_) {
    // Distance of the box corner furthest along the plane's normal.
    Vec3 n(p);
    float reach = std::fabs(n.x) * b.extents.x + std::fabs(n.y) * b.extents.y + std::fabs(n.z) * b.extents.z;
    if (glm::dot(n, b.center) + p.w + reach < 0.0f) return false;
  }
  return true;
}

}  // namespace mc
