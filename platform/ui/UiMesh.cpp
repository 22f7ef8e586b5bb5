// UI mesh building helpers.
#include "platform/ui/UiMesh.h"

namespace mc {

// Appends quads whose indices start after the vertices already present, so one mesh can hold
// several, and measures the result.
void UiMesh::AddQuad(const UiRect& rect, Vec2 coord_min, Vec2 coord_max) {
  const auto base = static_cast<std::uint32_t>(positions.size());
  AddVertex(rect, coord_min);
  AddVertex(rect, {coord_max.x, coord_min.y});
  AddVertex(rect, coord_max);
  AddVertex(rect, {coord_min.x, coord_max.y});
  AddTriangle(base, base + 1, base + 2);
  AddTriangle(base, base + 2, base + 3);
}

UiRect UiMesh::Bounds() const {
  if (positions.empty()) return UiRect{};
  // Starting from a real vertex keeps the origin out of the bounds.
  UiRect out{positions[0], positions[0]};
  for (const Vec2& p : positions) {
    out.min = glm::min(out.min, p);
    out.max = glm::max(out.max, p);
  }
  return out;
}

}  // namespace mc
