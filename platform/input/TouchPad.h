// TouchPad: a swipe area. Dragging on it adds the pointer's movement to two movement axes ("Mouse X",
// "Mouse Y" by default, up positive), scaled by the sensitivity, so a swipe turns the camera like the mouse.
#pragma once

#include <string>

#include "platform/input/InputRegistry.h"
#include "platform/runtime/Component.h"
#include "platform/ui/PointerHandler.h"

namespace mc {

class TouchPad : public Component, public PointerHandler {
 public:
  void SetAxisNames(std::string horizontal, std::string vertical);
  const std::string& HorizontalAxis() const { return horizontal_axis_; }
  const std::string& VerticalAxis() const { return vertical_axis_; }
  // Axis units per screen pixel.
  float Sensitivity() const { return sensitivity_; }
  void SetSensitivity(float sensitivity) { sensitivity_ = sensitivity; }
  bool IsHeld() const { return pointer_ >= 0; }

  void OnEnable() override;
  void OnDisable() override;
  void OnPointerDown(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;

 private:
  InputRegistry& Registry() const;

  std::string horizontal_axis_ = "Mouse X";
  std::string vertical_axis_ = "Mouse Y";
  float sensitivity_ = 0.1f;
  int pointer_ = -1;
  InputRegistry::Source source_ = -1;
  EventHandle released_ = 0;
};

}  // namespace mc
