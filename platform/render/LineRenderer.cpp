// Line points and their strip.
#include "platform/render/LineRenderer.h"

#include <string>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"

namespace mc {

// Keeps a line's points and turns them into a strip for one view. The points stay as they were
// given, and the space flag is applied only when they are read. WorldPositions does that step for
// both WorldBounds and AppendGeometry, so the box and the strip follow the same path. A negative
// count empties the list.
void LineRenderer::SetPositionCount(int count) {
  positions_.resize(static_cast<std::size_t>(std::max(count, 0)), Vec3(0.0f));
}

void LineRenderer::SetPosition(int index, const Vec3& position) {
  if (index < 0 || index >= PositionCount()) {
    GetLog().Error("LineRenderer on " + Owner().Name() + ": point " + std::to_string(index) + " is out of range (" +
                   std::to_string(PositionCount()) + " points)");
    return;
  }
  positions_[static_cast<std::size_t>(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= PositionCount()) return Vec3(0.0f);
  return positions_[static_cast<std::size_t>(index)];
}

std::vector<Vec3> LineRenderer::WorldPositions() const {
  if (use_world_space_) return positions_;
  Mat4 m = GetTransform().LocalToWorld();
  std::vector<Vec3> out;
  out.reserve(positions_.size());
  for (const Vec3& p : positions_) out.push_back(Vec3(m * Vec4(p, 1.0f)));
  return out;
}

Bounds LineRenderer::WorldBounds() const {
  std::vector<Vec3> points = WorldPositions();
  if (points.empty()) return {GetTransform().Position(), Vec3(0.0f)};
  Bounds b{points[0], Vec3(0.0f)};
  for (const Vec3& p : points) b.Encapsulate(p);
  // The box so far holds only the centre line, so half the larger width pads every axis: widths
  // 0.2 and 0.6 add 0.3.
  b.extents += Vec3(std::max(start_width_, end_width_) * 0.5f);
  return b;
}

void LineRenderer::AppendGeometry(DynamicMesh& out, const RibbonView& view) const {
  std::vector<Vec3> points = WorldPositions();
  const std::size_t n = points.size();
  // This also keeps n - 1 below from being zero.
  if (n < 2) return;
  std::vector<float> widths(n);
  std::vector<Vec4> colours(n);
  for (std::size_t i = 0; i < n; ++i) {
    // Goes by index, not distance: of five points, the second gets t = 0.25 however far away it
    // lies.
    float t = static_cast<float>(i) / static_cast<float>(n - 1);
    widths[i] = start_width_ + (end_width_ - start_width_) * t;
    colours[i] = glm::mix(start_color_, end_color_, t);
  }
  AppendRibbon(out, points, widths, colours, view, loop_);
}

}  // namespace mc
