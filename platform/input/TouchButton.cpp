// On-screen button: pointers holding a virtual button, and release by code.
#include "platform/input/TouchButton.h"

#include <algorithm>

#include "platform/runtime/Engine.h"
#include "platform/ui/Graphic.h"

namespace mc {

InputRegistry& TouchButton::Registry() const { return GetEngine().Input(); }

void TouchButton::SetButtonName(std::string name) {
  Release();
  button_name_ = std::move(name);
}

void TouchButton::ApplyTint() {
  if (Graphic* g = GetComponent<Graphic>()) g->SetTint(IsHeld() ? pressed_color_ : Vec4(1.0f));
}

void TouchButton::DropTouches() {
  pointers_.clear();
  ApplyTint();
}

void TouchButton::Release() {
  const bool held = IsHeld();
  DropTouches();
  if (held) Registry().ReleaseButton(button_name_);
}

void TouchButton::OnEnable() {
  if (source_ < 0) source_ = Registry().NewSource();
  // The registry has already released every button when it sends the notice.
  released_ = Registry().ControlsReleased.Add([this] { DropTouches(); });
}

void TouchButton::OnDisable() {
  Registry().ControlsReleased.Remove(released_);
  Release();
}

void TouchButton::OnPointerDown(const PointerEventData& data) {
  if (std::find(pointers_.begin(), pointers_.end(), data.pointer_id) != pointers_.end()) return;
  pointers_.push_back(data.pointer_id);
  if (pointers_.size() == 1) Registry().SetButton(button_name_, source_, true);
  ApplyTint();
}

void TouchButton::OnPointerUp(const PointerEventData& data) {
  // Touches dropped by a release are no longer ours; their lifting changes nothing.
  auto it = std::find(pointers_.begin(), pointers_.end(), data.pointer_id);
  if (it == pointers_.end()) return;
  pointers_.erase(it);
  if (pointers_.empty()) Registry().SetButton(button_name_, source_, false);
  ApplyTint();
}

}  // namespace mc
