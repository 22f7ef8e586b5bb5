// Trail point keeping and its strip.
#include "platform/render/TrailRenderer.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"

namespace mc {

// Keeps a queue of timed positions, oldest first, and turns it into a strip. Each late update
// samples the object's position; bounds and geometry read the queue and, while emitting, add the
// current position, so the strip reaches the object between samples.
Vec3 TrailRenderer::GetPosition(int index) const {
  if (index < 0 || index >= PositionCount()) return Vec3(0.0f);
  return points_[static_cast<std::size_t>(index)].position;
}

// Expired points are dropped before the emitting check, so a trail that has stopped emitting still
// shrinks away.
void TrailRenderer::Sample(double now) {
  while (!points_.empty() && now - points_.front().born > time_) points_.pop_front();
  if (!emitting_) return;
  Vec3 here = GetTransform().Position();
  if (points_.empty() || Distance(points_.back().position, here) >= min_vertex_distance_)
    points_.push_back({here, now});
}

std::vector<Vec3> TrailRenderer::DrawnPoints() const {
  std::vector<Vec3> out;
  out.reserve(points_.size() + 1);
  for (const Point& p : points_) out.push_back(p.position);
  if (emitting_) {
    Vec3 here = GetTransform().Position();
    if (out.empty() || out.back() != here) out.push_back(here);
  }
  return out;
}

Bounds TrailRenderer::WorldBounds() const {
  std::vector<Vec3> points = DrawnPoints();
  if (points.empty()) return {GetTransform().Position(), Vec3(0.0f)};
  Bounds b{points[0], Vec3(0.0f)};
  for (const Vec3& p : points) b.Encapsulate(p);
  // The strip extends half its width to either side of the points, so the wider end sets the
  // margin.
  b.extents += Vec3(std::max(start_width_, end_width_) * 0.5f);
  return b;
}

void TrailRenderer::AppendGeometry(DynamicMesh& out, const RibbonView& view, double now) const {
  std::vector<Vec3> points;
  std::vector<float> widths;
  std::vector<Vec4> colours;
  auto add = [&](const Vec3& p, double born) {
    // Age as a share of the lifetime: with time_ 2 and an age of 1.5, t is 0.75, and a width going
    // from 1 to 0 is 0.25 there.
    float t = time_ > 0.0f ? Clamp01(static_cast<float>((now - born) / time_)) : 1.0f;
    points.push_back(p);
    widths.push_back(start_width_ + (end_width_ - start_width_) * t);
    colours.push_back(glm::mix(start_color_, end_color_, t));
  };
  for (const Point& p : points_) add(p.position, p.born);
  if (emitting_) {
    Vec3 here = GetTransform().Position();
    if (points.empty() || points.back() != here) add(here, now);
  }
  AppendRibbon(out, points, widths, colours, view);
}

void TrailRenderer::OnLateUpdate() { Sample(GetTime().GameTime()); }

}  // namespace mc
