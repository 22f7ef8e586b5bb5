// 2D affine transforms (linear part and translation) that carry UI rects from local space to the screen.
#pragma once

#include <cmath>

#include "platform/math/Math.h"

namespace mc {

struct Affine2 {
  Vec2 x{1.0f, 0.0f};  // image of the local x axis
  Vec2 y{0.0f, 1.0f};  // image of the local y axis
  Vec2 t{0.0f, 0.0f};  // image of the local origin

  Vec2 Apply(Vec2 p) const { return x * p.x + y * p.y + t; }
  Vec2 ApplyVector(Vec2 v) const { return x * v.x + y * v.y; }
  // (a * b) applies b first, then a.
  Affine2 operator*(const Affine2& b) const { return Affine2{ApplyVector(b.x), ApplyVector(b.y), Apply(b.t)}; }

  // False for a degenerate transform (a rect scaled to zero), which nothing can hit.
  bool Invert(Affine2& out) const {
    const float det = x.x * y.y - y.x * x.y;
    if (std::fabs(det) < 1e-12f) return false;
    const float inv = 1.0f / det;
    out.x = Vec2(y.y, -x.y) * inv;
    out.y = Vec2(-y.x, x.x) * inv;
    out.t = -(out.x * t.x + out.y * t.y);
    return true;
  }

  static Affine2 Translate(Vec2 d) { return Affine2{{1, 0}, {0, 1}, d}; }
  static Affine2 Scale(Vec2 s) { return Affine2{{s.x, 0}, {0, s.y}, {0, 0}}; }
  // Counter-clockwise in a y-up space.
  static Affine2 Rotate(float degrees) {
    const float r = degrees * kDeg2Rad, c = std::cos(r), s = std::sin(r);
    return Affine2{{c, s}, {-s, c}, {0, 0}};
  }
};

}  // namespace mc
