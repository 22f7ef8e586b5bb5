// Selectable: the common part of buttons, toggles and sliders: the interactable flag, and colours that
// tint the target graphic (normal, pressed, disabled). A control is usable only while it is interactable,
// active and enabled, and every canvas group above it allows interaction; an unusable control still takes
// the touches that land on it, so they do not reach what lies below.
#pragma once

#include <vector>

#include "platform/math/Math.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/PointerHandler.h"

namespace mc {

class Graphic;

class Selectable : public Component, public PointerHandler {
 public:
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable);
  bool IsInteractable() const;

  // The graphic tinted by the state colours; by default the first graphic on this object.
  Graphic* TargetGraphic() const;
  void SetTargetGraphic(Graphic* graphic);
  Vec4 NormalColor() const { return normal_color_; }
  Vec4 PressedColor() const { return pressed_color_; }
  Vec4 DisabledColor() const { return disabled_color_; }
  void SetNormalColor(Vec4 c) { normal_color_ = c; }
  void SetPressedColor(Vec4 c) { pressed_color_ = c; }
  void SetDisabledColor(Vec4 c) { disabled_color_ = c; }

  // Held down by at least one pointer.
  bool IsPressed() const { return !pressed_by_.empty(); }

  void OnEnable() override;
  void OnDisable() override;
  void OnLateUpdate() override;
  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;

 protected:
  void ApplyTint();

 private:
  bool interactable_ = true;
  Vec4 normal_color_{1.0f};
  Vec4 pressed_color_{0.78f, 0.78f, 0.78f, 1.0f};
  Vec4 disabled_color_{0.78f, 0.78f, 0.78f, 0.5f};
  Ref<Graphic> target_;
  bool target_set_ = false;
  std::vector<int> pressed_by_;
};

}  // namespace mc
