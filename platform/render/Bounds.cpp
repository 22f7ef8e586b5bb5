// Axis-aligned box operations.
#include "platform/render/Bounds.h"

namespace mc {

bool Bounds::Contains(const Vec3& p) const {
  Vec3 d = glm::abs(p - center);
  return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

void Bounds::Encapsulate(const Vec3& p) { *this = FromMinMax(glm::min(Min(), p), glm::max(Max(), p)); }

void Bounds::Encapsulate(const Bounds& other) {
  *this = FromMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
}

Bounds Bounds::Transformed(const Mat4& m) const {
  // The new half size on each axis is the sum of the absolute projections of the old half axes. Written
  // out term by term in glm's order (the centre as m * (c, 1): the first two columns' sum plus the last
  // two's), so the same bits come out: this runs for every renderer a camera tests.
  const float cx = center.x, cy = center.y, cz = center.z;
  const float ex = extents.x, ey = extents.y, ez = extents.z;
  Bounds out;
  out.center.x = (m[0][0] * cx + m[1][0] * cy) + (m[2][0] * cz + m[3][0]);
  out.center.y = (m[0][1] * cx + m[1][1] * cy) + (m[2][1] * cz + m[3][1]);
  out.center.z = (m[0][2] * cx + m[1][2] * cy) + (m[2][2] * cz + m[3][2]);
  out.extents.x = 0.0f + std::fabs(m[0][0]) * ex + std::fabs(m[1][0]) * ey + std::fabs(m[2][0]) * ez;
  out.extents.y = 0.0f + std::fabs(m[0][1]) * ex + std::fabs(m[1][1]) * ey + std::fabs(m[2][1]) * ez;
  out.extents.z = 0.0f + std::fabs(m[0][2]) * ex + std::fabs(m[1][2]) * ey + std::fabs(m[2][2]) * ez;
  return out;
}

}  // namespace mc
