// TrailRenderer: a strip left behind a moving object, its points fading out after a set time.
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/Bounds.h"
#include "platform/render/Material.h"
#include "platform/render/RenderComponent.h"
#include "platform/render/Ribbon.h"

namespace mc {

// "Start" is the end at the object, "end" the oldest point.
class TrailRenderer : public RenderComponent {
 public:
  float Time() const { return time_; }  // seconds a point lasts
  void SetTime(float seconds) { time_ = seconds; }
  float MinVertexDistance() const { return min_vertex_distance_; }
  void SetMinVertexDistance(float distance) { min_vertex_distance_ = distance; }
  bool Emitting() const { return emitting_; }
  void SetEmitting(bool emitting) { emitting_ = emitting; }
  float StartWidth() const { return start_width_; }
  float EndWidth() const { return end_width_; }
  void SetStartWidth(float width) { start_width_ = width; }
  void SetEndWidth(float width) { end_width_ = width; }
  void SetWidth(float width) { start_width_ = end_width_ = width; }
  Vec4 StartColor() const { return start_color_; }
  Vec4 EndColor() const { return end_color_; }
  void SetStartColor(const Vec4& colour) { start_color_ = colour; }
  void SetEndColor(const Vec4& colour) { end_color_ = colour; }
  // Default: the render system's unlit line material.
  const std::shared_ptr<Material>& GetMaterial() const { return material_; }
  void SetMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }

  // Forgets every point.
  void Clear() { points_.clear(); }
  // Recorded points, oldest first (the object's current position is not among them until it is kept).
  int PositionCount() const { return static_cast<int>(points_.size()); }
  Vec3 GetPosition(int index) const;
  // Drops points older than Time() and, while emitting, keeps the object's position once it is at least
  // the minimum distance from the last kept point. The engine calls it after every frame's updates.
  void Sample(double now);
  // The points drawn: the recorded ones, then the object itself while emitting.
  std::vector<Vec3> DrawnPoints() const;
  Bounds WorldBounds() const;
  void AppendGeometry(DynamicMesh& out, const RibbonView& view, double now) const;

  void OnLateUpdate() override;

 private:
  struct Point {
    Vec3 position;
    double born;
  };
  float time_ = 5.0f;
  float min_vertex_distance_ = 0.1f;
  bool emitting_ = true;
  float start_width_ = 0.5f;
  float end_width_ = 0.0f;
  Vec4 start_color_{1.0f};
  Vec4 end_color_{1.0f, 1.0f, 1.0f, 0.0f};
  std::shared_ptr<Material> material_;
  std::deque<Point> points_;
};

}  // namespace mc
