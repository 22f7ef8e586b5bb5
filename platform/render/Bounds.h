// An axis-aligned box given by its centre and half size, for culling and mesh extents.
#pragma once

#include "platform/math/Math.h"

namespace mc {

struct Bounds {
  Vec3 center{0.0f};
  Vec3 extents{0.0f};  // half the size on each axis

  static Bounds FromMinMax(const Vec3& min, const Vec3& max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
  Vec3 Min() const { return center - extents; }
  Vec3 Max() const { return center + extents; }
  Vec3 Size() const { return extents * 2.0f; }
  bool Contains(const Vec3& p) const;
  void Encapsulate(const Vec3& p);
  void Encapsulate(const Bounds& other);
  // The box around this box after a transform (rotation and scale grow it; it stays axis-aligned).
  Bounds Transformed(const Mat4& m) const;
};

}  // namespace mc
