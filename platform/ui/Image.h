// Image: a sprite (or a plain colour) filling its rect, whole or filled by an amount: horizontally,
// vertically or radially around the centre (the health and energy bars, recharge dials).
//
// Fill origins: horizontal 0 left, 1 right; vertical 0 bottom, 1 top; radial 0 bottom, 1 right, 2 top,
// 3 left. A radial fill sweeps clockwise from its origin unless told otherwise; angles are measured in the
// rect's own proportions, so a quarter fill of any rect covers exactly one quadrant.
#pragma once

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiMesh.h"

namespace mc {

class Image : public Graphic {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };

  const Sprite& GetSprite() const { return sprite_; }
  void SetSprite(const Sprite& sprite) { sprite_ = sprite; }
  Type GetType() const { return type_; }
  void SetType(Type type) { type_ = type; }
  FillMethod GetFillMethod() const { return fill_method_; }
  void SetFillMethod(FillMethod method) { fill_method_ = method; }
  int FillOrigin() const { return fill_origin_; }
  void SetFillOrigin(int origin) { fill_origin_ = origin; }
  float FillAmount() const { return fill_amount_; }
  void SetFillAmount(float amount) { fill_amount_ = Clamp01(amount); }
  bool FillClockwise() const { return fill_clockwise_; }
  void SetFillClockwise(bool clockwise) { fill_clockwise_ = clockwise; }

  // The triangles drawn for a rect in local space; empty for a zero fill.
  UiMesh BuildMesh(const UiRect& rect) const;

  void Draw(UiPainter& painter, const UiRect& rect, const Affine2& to_screen, float group_alpha) override;

 private:
  Sprite sprite_;
  Type type_ = Type::Simple;
  FillMethod fill_method_ = FillMethod::Horizontal;
  int fill_origin_ = 0;
  float fill_amount_ = 1.0f;
  bool fill_clockwise_ = true;
};

}  // namespace mc
