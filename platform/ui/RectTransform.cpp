// Rect placement from anchors, pivot and offsets, and the layout results read by hit testing and drawing.
#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/runtime/Engine.h"
#include "platform/ui/UiSystem.h"

namespace mc {

// Turns anchors, pivot, anchored position and size delta into a rect and a transform to the
// parent, and keeps the screen placement for later queries. Place only computes; SetLayout stores
// what it is given, and ScreenToLocal and ScreenRect read that stored state, so a changed anchor
// shows there only after the next SetLayout. The stored pass number tells a current placement from
// an old one.
void RectTransform::SetOffsetMin(Vec2 offset) {
  const Vec2 change = offset - OffsetMin();
  size_delta_ -= change;
  anchored_position_ += change * (Vec2(1.0f) - pivot_);
}

void RectTransform::SetOffsetMax(Vec2 offset) {
  const Vec2 change = offset - OffsetMax();
  size_delta_ += change;
  // With pivot 0.5, size 100 and position 0, moving the max offset from 50 to 70 gives size 120
  // and position 10, so the min offset stays at -50.
  anchored_position_ += change * pivot_;
}

void RectTransform::Stretch() {
  anchor_min_ = Vec2(0.0f);
  anchor_max_ = Vec2(1.0f);
  anchored_position_ = Vec2(0.0f);
  size_delta_ = Vec2(0.0f);
}

void RectTransform::Place(const UiRect& parent_rect, UiRect& rect, Affine2& to_parent) const {
  const Vec2 amin = parent_rect.At(anchor_min_);
  const Vec2 amax = parent_rect.At(anchor_max_);
  const Vec2 size = (amax - amin) + size_delta_;
  const Vec2 pivot_position = amin + (amax - amin) * pivot_ + anchored_position_;
  // The pivot is the local origin: a size of 100 with pivot 0.25 runs from -25 to 75.
  rect.min = -size * pivot_;
  rect.max = rect.min + size;

  const Transform& t = GetTransform();
  const Vec3 scale = t.LocalScale();
  const float z_degrees = EulerAngles(t.LocalRotation()).z;
  to_parent = Affine2::Translate(pivot_position);
  if (z_degrees != 0.0f && z_degrees != 360.0f) to_parent = to_parent * Affine2::Rotate(z_degrees);
  if (scale.x != 1.0f || scale.y != 1.0f) to_parent = to_parent * Affine2::Scale(Vec2(scale.x, scale.y));
}

void RectTransform::SetLayout(const UiRect& rect, const Affine2& to_screen, std::uint64_t pass) {
  rect_ = rect;
  to_screen_ = to_screen;
  pass_ = pass;
}

bool RectTransform::IsLaidOut() const {
  const UiSystem* ui = GetEngine().GetSystem<UiSystem>();
  return ui && pass_ != 0 && pass_ == ui->LayoutPass();
}

bool RectTransform::ScreenToLocal(Vec2 screen, Vec2& local) const {
  // Refuses only a rect that was never laid out; one left over from an older pass still converts,
  // unlike in IsLaidOut.
  if (pass_ == 0) return false;
  Affine2 inverse;
  if (!to_screen_.Invert(inverse)) return false;
  local = inverse.Apply(screen);
  return true;
}

UiRect RectTransform::ScreenRect() const {
  // All four corners are needed because under rotation any of them can be the extreme one.
  const Vec2 corners[4] = {to_screen_.Apply(rect_.min), to_screen_.Apply({rect_.max.x, rect_.min.y}),
                           to_screen_.Apply(rect_.max), to_screen_.Apply({rect_.min.x, rect_.max.y})};
  UiRect out{corners[0], corners[0]};
  for (const Vec2& c : corners) {
    out.min = glm::min(out.min, c);
    out.max = glm::max(out.max, c);
  }
  return out;
}

}  // namespace mc
