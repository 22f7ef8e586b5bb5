// On-screen stick: pointer offset to axes, dead zone, handle and release.
#include "platform/input/Joystick.h"

#include <algorithm>

#include "platform/runtime/Engine.h"
#include "platform/ui/RectTransform.h"

namespace mc {

// Turns one pointer's position over a rect into two axis values held in the input registry. A
// press claims the stick, and each drag of that pointer goes through Follow, which limits the
// offset to the radius, moves the handle and hands the result to Write. Lifting the pointer,
// disabling the component or the registry's notice all end in Release.
InputRegistry& Joystick::Registry() const { return GetEngine().Input(); }

// Zeroes the axes under their old names first; held axes keep their last value, so a renamed stick
// would otherwise leave the old ones deflected.
void Joystick::SetAxisNames(std::string horizontal, std::string vertical) {
  Write(Vec2(0.0f));
  horizontal_axis_ = std::move(horizontal);
  vertical_axis_ = std::move(vertical);
}

void Joystick::SetHandle(RectTransform* handle) { handle_ = handle ? handle->RefTo(handle) : Ref<RectTransform>(); }

void Joystick::OnEnable() {
  if (source_ < 0) source_ = Registry().NewSource();
  released_ = Registry().ControlsReleased.Add([this] { Release(); });
}

void Joystick::OnDisable() {
  Registry().ControlsReleased.Remove(released_);
  Release();
}

void Joystick::Write(Vec2 value) {
  value_ = value;
  // Until the first OnEnable there is no source id, so only value_ changes.
  if (source_ < 0) return;
  Registry().SetAxis(horizontal_axis_, source_, value.x);
  Registry().SetAxis(vertical_axis_, source_, value.y);
}

void Joystick::Release() {
  pointer_ = -1;
  Write(Vec2(0.0f));
  if (RectTransform* handle = handle_.Get()) handle->SetAnchoredPosition(Vec2(0.0f));
}

void Joystick::Follow(Vec2 screen) {
  const RectTransform* rect = GetComponent<RectTransform>();
  Vec2 local;
  if (!rect || !rect->ScreenToLocal(screen, local)) return;
  const UiRect& r = rect->Rect();
  const float radius = radius_ > 0.0f ? radius_ : 0.5f * std::min(r.Width(), r.Height());
  if (radius <= 0.0f) return;
  Vec2 offset = local - r.Center();
  const float length = glm::length(offset);
  if (length > radius) offset *= radius / length;
  if (RectTransform* handle = handle_.Get()) handle->SetAnchoredPosition(offset);

  const Vec2 stick = offset / radius;
  const float magnitude = glm::length(stick);
  if (magnitude <= dead_zone_) {
    Write(Vec2(0.0f));
    return;
  }
  // With a dead zone of 0.2, a magnitude of 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5 in the same
  // direction. The early return above keeps magnitude over zero here.
  Write(stick * ((magnitude - dead_zone_) / (1.0f - dead_zone_) / magnitude));
}

void Joystick::OnPointerDown(const PointerEventData& data) {
  if (pointer_ >= 0) return;  // a second finger does not take the stick over
  pointer_ = data.pointer_id;
  Follow(data.position);
}

void Joystick::OnDrag(const PointerEventData& data) {
  if (data.pointer_id == pointer_) Follow(data.position);
}

void Joystick::OnPointerUp(const PointerEventData& data) {
  if (data.pointer_id == pointer_) Release();
}

}  // namespace mc
