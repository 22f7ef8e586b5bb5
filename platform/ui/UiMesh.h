// Triangles of one UI graphic in its local space, with each vertex's place in the rect (0..1, y up) from
// which the painter derives texture coordinates.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Math.h"
#include "platform/ui/UiRect.h"

namespace mc {

struct UiMesh {
  std::vector<Vec2> positions;
  std::vector<Vec2> rect_coords;
  std::vector<std::uint32_t> indices;

  void AddVertex(const UiRect& rect, Vec2 coord) {
    positions.push_back(rect.At(coord));
    rect_coords.push_back(coord);
  }
  void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) { indices.insert(indices.end(), {a, b, c}); }
  // The part of the rect between two normalised corners, as two triangles.
  void AddQuad(const UiRect& rect, Vec2 coord_min, Vec2 coord_max);
  bool Empty() const { return indices.empty(); }
  // Bounds of the vertices (zero rect when empty).
  UiRect Bounds() const;
};

}  // namespace mc
