// TouchButton: an on-screen button holding a virtual button (e.g. "Jump", "Sprint", "Fire1") while at least
// one pointer presses it; it works with the mouse (pointer 0) and with several touches at once. Code can
// let go of it (Release: every touch is dropped and the virtual button reads as released this frame), and
// the registry's release-all notice does the same. A disabled touch button takes no presses.
#pragma once

#include <string>
#include <vector>

#include "platform/input/InputRegistry.h"
#include "platform/math/Math.h"
#include "platform/runtime/Component.h"
#include "platform/ui/PointerHandler.h"

namespace mc {

class TouchButton : public Component, public PointerHandler {
 public:
  const std::string& ButtonName() const { return button_name_; }
  void SetButtonName(std::string name);
  // Tint of the object's graphic while held.
  Vec4 PressedColor() const { return pressed_color_; }
  void SetPressedColor(Vec4 color) { pressed_color_ = color; }

  bool IsHeld() const { return !pointers_.empty(); }
  int TouchCount() const { return static_cast<int>(pointers_.size()); }
  void Release();

  void OnEnable() override;
  void OnDisable() override;
  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;

 private:
  void DropTouches();
  void ApplyTint();
  InputRegistry& Registry() const;

  std::string button_name_ = "Jump";
  Vec4 pressed_color_{0.78f, 0.78f, 0.78f, 1.0f};
  std::vector<int> pointers_;
  InputRegistry::Source source_ = -1;
  EventHandle released_ = 0;
};

}  // namespace mc
