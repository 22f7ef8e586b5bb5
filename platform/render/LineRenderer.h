// LineRenderer: a strip through a list of points in world or local space, with widths and colours from
// its start to its end (route lines, ropes, tracers, laser beams).
#pragma once

#include <memory>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/Bounds.h"
#include "platform/render/Material.h"
#include "platform/render/RenderComponent.h"
#include "platform/render/Ribbon.h"

namespace mc {

class LineRenderer : public RenderComponent {
 public:
  int PositionCount() const { return static_cast<int>(positions_.size()); }
  // Growing adds points at the origin; shrinking drops the last ones.
  void SetPositionCount(int count);
  // An index out of range is logged and ignored (a zero point is read).
  void SetPosition(int index, const Vec3& position);
  Vec3 GetPosition(int index) const;
  void SetPositions(std::vector<Vec3> positions) { positions_ = std::move(positions); }
  const std::vector<Vec3>& Positions() const { return positions_; }

  // In local space the points move, turn and scale with the object.
  bool UseWorldSpace() const { return use_world_space_; }
  void SetUseWorldSpace(bool world) { use_world_space_ = world; }
  bool Loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  float StartWidth() const { return start_width_; }
  float EndWidth() const { return end_width_; }
  void SetStartWidth(float width) { start_width_ = width; }
  void SetEndWidth(float width) { end_width_ = width; }
  void SetWidth(float width) { start_width_ = end_width_ = width; }
  Vec4 StartColor() const { return start_color_; }
  Vec4 EndColor() const { return end_color_; }
  void SetStartColor(const Vec4& colour) { start_color_ = colour; }
  void SetEndColor(const Vec4& colour) { end_color_ = colour; }
  void SetColor(const Vec4& colour) { start_color_ = end_color_ = colour; }
  // Default: the render system's unlit line material.
  const std::shared_ptr<Material>& GetMaterial() const { return material_; }
  void SetMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }

  std::vector<Vec3> WorldPositions() const;
  Bounds WorldBounds() const;
  // Appends the strip as the view sees it.
  void AppendGeometry(DynamicMesh& out, const RibbonView& view) const;

 private:
  std::vector<Vec3> positions_;
  bool use_world_space_ = true;
  bool loop_ = false;
  float start_width_ = 0.1f;
  float end_width_ = 0.1f;
  Vec4 start_color_{1.0f};
  Vec4 end_color_{1.0f};
  std::shared_ptr<Material> material_;
};

}  // namespace mc
