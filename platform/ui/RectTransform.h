// RectTransform: where a UI object sits inside its parent's rect (anchors, pivot, anchored position, size
// delta), beside the object's Transform. The object hierarchy is the UI hierarchy; sibling order is draw order.
//
// UI space is y up, in canvas units: anchor (0,0) is the parent's bottom-left corner, (1,1) its top-right.
// The anchored position places the pivot relative to the anchor reference point (the anchors blended by the
// pivot); the size is the anchors' span plus the size delta. The Transform's local scale (x, y) and its
// rotation about z apply around the pivot; its local position is not used by the UI.
#pragma once

#include <cstdint>

#include "platform/runtime/Component.h"
#include "platform/ui/Affine2.h"
#include "platform/ui/UiRect.h"

namespace mc {

class RectTransform : public Component {
 public:
  Vec2 AnchorMin() const { return anchor_min_; }
  Vec2 AnchorMax() const { return anchor_max_; }
  Vec2 Pivot() const { return pivot_; }
  Vec2 AnchoredPosition() const { return anchored_position_; }
  Vec2 SizeDelta() const { return size_delta_; }
  void SetAnchorMin(Vec2 v) { anchor_min_ = v; }
  void SetAnchorMax(Vec2 v) { anchor_max_ = v; }
  void SetAnchors(Vec2 min, Vec2 max) { anchor_min_ = min; anchor_max_ = max; }
  void SetPivot(Vec2 v) { pivot_ = v; }
  void SetAnchoredPosition(Vec2 v) { anchored_position_ = v; }
  void SetSizeDelta(Vec2 v) { size_delta_ = v; }

  // Offsets of the rect's corners from the anchor corners; setting one keeps the other corner in place.
  Vec2 OffsetMin() const { return anchored_position_ - size_delta_ * pivot_; }
  Vec2 OffsetMax() const { return anchored_position_ + size_delta_ * (Vec2(1.0f) - pivot_); }
  void SetOffsetMin(Vec2 offset);
  void SetOffsetMax(Vec2 offset);
  // Anchors at the parent's corners with no offsets: the rect fills its parent.
  void Stretch();

  // The placement inside a parent rect given in the parent's local space: this rect in its own local space
  // (relative to the pivot) and the transform from this local space to the parent's.
  void Place(const UiRect& parent_rect, UiRect& rect, Affine2& to_parent) const;

  // Results of the latest layout. Rect() is in local space, relative to the pivot.
  const UiRect& Rect() const { return rect_; }
  const Affine2& LocalToScreen() const { return to_screen_; }
  // Screen pixels (origin top-left, y down) to local space; false when not laid out or degenerate.
  bool ScreenToLocal(Vec2 screen, Vec2& local) const;
  Vec2 LocalToScreenPoint(Vec2 local) const { return to_screen_.Apply(local); }
  // Axis-aligned bounds of the rect on screen, in pixels.
  UiRect ScreenRect() const;
  // Laid out by the latest layout pass (false while hidden or outside every canvas).
  bool IsLaidOut() const;

  // Written by the layout pass.
  void SetLayout(const UiRect& rect, const Affine2& to_screen, std::uint64_t pass);

 private:
  Vec2 anchor_min_{0.5f};
  Vec2 anchor_max_{0.5f};
  Vec2 pivot_{0.5f};
  Vec2 anchored_position_{0.0f};
  Vec2 size_delta_{100.0f, 100.0f};

  UiRect rect_;
  Affine2 to_screen_;
  std::uint64_t pass_ = 0;
};

}  // namespace mc
