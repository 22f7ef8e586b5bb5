// An axis-aligned rectangle: x, y of one corner, then width and height.
#pragma once

#include "platform/math/Math.h"

namespace mc {

// Which corner x, y names depends on the user: camera viewports count from the bottom left (as screen
// points do), overlay rectangles from the top left (as the UI does).
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  float XMax() const { return x + width; }
  float YMax() const { return y + height; }
  Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(const Vec2& p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  bool operator==(const Rect&) const = default;
};

}  // namespace mc
