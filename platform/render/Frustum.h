// The six planes of a camera's view volume, for culling bounds that cannot be seen.
#pragma once

#include <array>

#include "platform/math/Math.h"
#include "platform/render/Bounds.h"

namespace mc {

class Frustum {
 public:
  // Planes from a view-projection matrix with OpenGL clip space (-w..w on every axis). Works for any
  // projection, mirrored ones (negative orthographic sizes) included, since the planes come straight from
  // the clip-space inequalities.
  static Frustum FromMatrix(const Mat4& view_projection);

  bool Contains(const Vec3& point) const;
  // False only when the box lies wholly outside one plane; a box across a plane counts as visible.
  bool Intersects(const Bounds& bounds) const;

 private:
  std::array<Vec4, 6> planes_{};  // xyz normal pointing inwards, w offset; normalised
  // The same planes a component to an array, the normal's components also as absolute values, so one box
  // is tested against four planes at a time; the last two lanes repeat the first two planes.
  alignas(16) std::array<float, 8> x_{}, y_{}, z_{}, w_{}, abs_x_{}, abs_y_{}, abs_z_{};
};

}  // namespace mc
