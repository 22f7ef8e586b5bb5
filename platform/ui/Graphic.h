// Graphic: the base of everything a canvas draws (images, raw images, texts): a colour, whether it takes
// touches, and a tint that controls multiply in (a button's pressed colour) without changing the colour.
#pragma once

#include "platform/math/Math.h"
#include "platform/runtime/Component.h"
#include "platform/ui/Affine2.h"
#include "platform/ui/UiRect.h"

namespace mc {

class UiPainter;

class Graphic : public Component {
 public:
  Vec4 Color() const { return color_; }
  void SetColor(Vec4 color) { color_ = color; }
  // "Accepts touches": the graphic is a raycast target that pointers hit.
  bool RaycastTarget() const { return raycast_target_; }
  void SetRaycastTarget(bool accepts) { raycast_target_ = accepts; }
  Vec4 Tint() const { return tint_; }
  void SetTint(Vec4 tint) { tint_ = tint; }
  // Colour × tint, with the alpha of the canvas groups above multiplied in.
  Vec4 DrawColor(float group_alpha) const;

  // rect is the graphic's rect in its local space, to_screen carries it to screen pixels.
  virtual void Draw(UiPainter& painter, const UiRect& rect, const Affine2& to_screen, float group_alpha) = 0;
  virtual bool HitTest(const UiRect& rect, Vec2 local) const { return rect.Contains(local); }

 private:
  Vec4 color_{1.0f};
  Vec4 tint_{1.0f};
  bool raycast_target_ = true;
};

}  // namespace mc
