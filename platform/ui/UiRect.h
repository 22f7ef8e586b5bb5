// An axis-aligned rectangle in a UI space, by its minimum and maximum corners.
#pragma once

#include "platform/math/Math.h"

namespace mc {

struct UiRect {
  Vec2 min{0.0f};
  Vec2 max{0.0f};

  static UiRect FromPosSize(Vec2 pos, Vec2 size) { return UiRect{pos, pos + size}; }
  Vec2 Size() const { return max - min; }
  Vec2 Center() const { return (min + max) * 0.5f; }
  float Width() const { return max.x - min.x; }
  float Height() const { return max.y - min.y; }
  // Edges included, so a click on the border of a button still counts.
  bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  // Point at normalised coordinates (0,0) = min, (1,1) = max.
  Vec2 At(Vec2 t) const { return min + (max - min) * t; }
};

}  // namespace mc
