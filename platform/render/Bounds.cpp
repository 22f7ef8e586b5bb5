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
  // The new half size on each axis is the sum of the absolute projections of the old half axes.
  Vec3 c = Vec3(m * Vec4(center, 1.0f));
  Vec3 e{0.0f};
  for (int axis = 0; axis < 3; ++axis)
    for (int k = 0; k < 3; ++k) e[axis] += std::fabs(m[k][axis]) * extents[k];
  return {c, e};
}

}  // namespace mc
