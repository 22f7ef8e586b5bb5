// Swipe area: pointer movement into movement axes.
#include "platform/input/TouchPad.h"

#include "platform/runtime/Engine.h"

namespace mc {

// Feeds the drags of one pointer into two movement axes of the registry. The first press claims
// the pad, and other pointers are ignored until that one lifts, the pad is disabled or the
// registry sends its notice.
InputRegistry& TouchPad::Registry() const { return GetEngine().Input(); }

void TouchPad::SetAxisNames(std::string horizontal, std::string vertical) {
  horizontal_axis_ = std::move(horizontal);
  vertical_axis_ = std::move(vertical);
}

void TouchPad::OnEnable() {
  if (source_ < 0) source_ = Registry().NewSource();
  // Forgetting the pointer is enough; no axis is held here that would need a write back to zero.
  released_ = Registry().ControlsReleased.Add([this] { pointer_ = -1; });
}

void TouchPad::OnDisable() {
  Registry().ControlsReleased.Remove(released_);
  pointer_ = -1;
}

void TouchPad::OnPointerDown(const PointerEventData& data) {
  if (pointer_ < 0) pointer_ = data.pointer_id;
}

void TouchPad::OnDrag(const PointerEventData& data) {
  if (data.pointer_id != pointer_) return;
  // Screen y grows downwards; the axis is up positive.
  Registry().AddAxisDelta(horizontal_axis_, source_, data.delta.x * sensitivity_);
  Registry().AddAxisDelta(vertical_axis_, source_, -data.delta.y * sensitivity_);
}

void TouchPad::OnPointerUp(const PointerEventData& data) {
  if (data.pointer_id == pointer_) pointer_ = -1;
}

}  // namespace mc
