// Canvas: the root of a UI tree drawn over the screen, scaled with the window from a reference resolution.
//
// With ScaleWithScreenSize the canvas is ReferenceResolution units big along the axis it matches: match 0
// follows the width, 1 the height, values between blend the two (logarithmically, so a window twice as
// wide and half as tall keeps scale 1 at 0.5). ConstantPixelSize uses a fixed scale factor. A canvas inside
// another canvas is laid out as an ordinary rect of its parent. Root canvases draw in sort order; among
// equal orders the one enabled last is on top.
#pragma once

#include "platform/runtime/Component.h"
#include "platform/math/Math.h"

namespace mc {

class Canvas : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

  ScaleMode GetScaleMode() const { return scale_mode_; }
  void SetScaleMode(ScaleMode mode) { scale_mode_ = mode; }
  Vec2 ReferenceResolution() const { return reference_resolution_; }
  void SetReferenceResolution(Vec2 size) { reference_resolution_ = size; }
  float MatchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float match) { match_ = Clamp01(match); }
  // The pixels per canvas unit of ConstantPixelSize.
  float ConstantScaleFactor() const { return constant_scale_; }
  void SetConstantScaleFactor(float scale) { constant_scale_ = scale > 0.0f ? scale : 1.0f; }
  int SortOrder() const { return sort_order_; }
  void SetSortOrder(int order) { sort_order_ = order; }

  // Pixels per canvas unit for a screen of the given pixel size.
  float ScaleFactorFor(Vec2 screen) const;
  // The latest layout's scale and size in canvas units (screen / scale).
  float ScaleFactor() const { return scale_; }
  Vec2 Size() const { return size_; }
  void SetLayoutResult(float scale, Vec2 size) { scale_ = scale; size_ = size; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  ScaleMode scale_mode_ = ScaleMode::ScaleWithScreenSize;
  Vec2 reference_resolution_{1280.0f, 720.0f};
  float match_ = 0.5f;
  float constant_scale_ = 1.0f;
  int sort_order_ = 0;
  float scale_ = 1.0f;
  Vec2 size_{0.0f};
};

}  // namespace mc
