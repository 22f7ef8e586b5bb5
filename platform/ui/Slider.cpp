// Slider value, pointer dragging and the fill and handle anchors.
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"

namespace mc {

// Keeps a value within a range and maps it both ways: a pointer position to a value in
// SetFromPointer, and the value to fill and handle anchors in UpdateVisuals. Value changes pass
// through SetValue, which constrains, stores and updates the anchors before it raises the event,
// so listeners find the slider already up to date.
float Slider::Constrain(float value) const {
  // The range may run backwards, as from 10 to 0, so the bounds are put in order before clamping.
  float v = Clamp(value, std::min(min_, max_), std::max(min_, max_));
  if (whole_numbers_) v = std::round(v);
  return v;
}

void Slider::SetRange(float min, float max) {
  min_ = min;
  max_ = max;
  // Fits the stored value into the new range; listeners are told if that changes it.
  SetValue(value_);
}

void Slider::SetWholeNumbers(bool whole) {
  whole_numbers_ = whole;
  SetValue(value_);
}

void Slider::SetDirection(Direction direction) {
  direction_ = direction;
  UpdateVisuals();
}

void Slider::SetValue(float value, bool notify) {
  const float v = Constrain(value);
  const bool changed = v != value_;
  value_ = v;
  UpdateVisuals();
  if (changed && notify) OnValueChanged.Raise(value_);
}

float Slider::NormalizedValue() const {
  // An empty range has no span to divide by, so the slider counts as being at its start.
  if (max_ == min_) return 0.0f;
  return InverseLerp(min_, max_, value_);
}

void Slider::SetNormalizedValue(float t, bool notify) { SetValue(min_ + (max_ - min_) * Clamp01(t), notify); }

void Slider::SetFillRect(RectTransform* rect) {
  fill_ = rect ? rect->RefTo(rect) : Ref<RectTransform>();
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
  handle_ = rect ? rect->RefTo(rect) : Ref<RectTransform>();
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  const float t = NormalizedValue();
  const bool reverse = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
  const bool vertical = direction_ == Direction::BottomToTop || direction_ == Direction::TopToBottom;
  const float at = reverse ? 1.0f - t : t;
  if (RectTransform* fill = fill_.Get()) {
    Vec2 min(0.0f), max(1.0f);
    float& lo = vertical ? min.y : min.x;
    float& hi = vertical ? max.y : max.x;
    // The fill grows from the end where the value is lowest. At t = 0.3, right to left, it covers
    // 0.7 to 1 and the handle sits at 0.7; left to right it covers 0 to 0.3.
    if (reverse)
      lo = at;
    else
      hi = at;
    fill->SetAnchors(min, max);
  }
  if (RectTransform* handle = handle_.Get())
    handle->SetAnchors(vertical ? Vec2(0.0f, at) : Vec2(at, 0.0f), vertical ? Vec2(1.0f, at) : Vec2(at, 1.0f));
}

void Slider::SetFromPointer(Vec2 screen) {
  const RectTransform* rect = GetComponent<RectTransform>();
  Vec2 local;
  if (!rect || !rect->ScreenToLocal(screen, local)) return;
  const UiRect& r = rect->Rect();
  const bool vertical = direction_ == Direction::BottomToTop || direction_ == Direction::TopToBottom;
  const float length = vertical ? r.Height() : r.Width();
  if (length <= 0.0f) return;
  float t = vertical ? (local.y - r.min.y) / length : (local.x - r.min.x) / length;
  // Mirrors what UpdateVisuals does, so the handle lands under the pointer. A pointer past either
  // end gives t outside 0 to 1, which SetNormalizedValue clamps, holding the slider at that end.
  if (direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom) t = 1.0f - t;
  SetNormalizedValue(t);
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

void Slider::OnPointerDown(const PointerEventData& data) {
  Selectable::OnPointerDown(data);
  if (IsInteractable()) SetFromPointer(data.position);
}

void Slider::OnDrag(const PointerEventData& data) {
  // Switching the control off clears its presses, so a drag that outlasts this has no effect until
  // a new press.
  if (IsInteractable() && IsPressed()) SetFromPointer(data.position);
}

}  // namespace mc
