// Joystick: an on-screen stick writing two virtual axes ("Horizontal", "Vertical" by default). A press on
// its rect takes the pointer; the axes are the pointer's offset from the rect's centre divided by the
// radius (length at most 1), zero inside the dead zone and rescaled beyond it so they still start from 0.
// The handle (a child anchored at the centre) follows the pointer within the radius and recentres on
// release. Works the same with the mouse (pointer 0) and a touch; one pointer at a time.
#pragma once

#include <string>

#include "platform/input/InputRegistry.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/PointerHandler.h"

namespace mc {

class RectTransform;

class Joystick : public Component, public PointerHandler {
 public:
  const std::string& HorizontalAxis() const { return horizontal_axis_; }
  const std::string& VerticalAxis() const { return vertical_axis_; }
  void SetAxisNames(std::string horizontal, std::string vertical);
  // In canvas units; 0 uses half the smaller side of the rect.
  float Radius() const { return radius_; }
  void SetRadius(float radius) { radius_ = radius; }
  // Fraction of the radius, 0..1.
  float DeadZone() const { return dead_zone_; }
  void SetDeadZone(float dead_zone) { dead_zone_ = Clamp(dead_zone, 0.0f, 0.99f); }
  RectTransform* Handle() const { return handle_.Get(); }
  void SetHandle(RectTransform* handle);

  // The axes as last written, x horizontal, y vertical (up positive).
  Vec2 Value() const { return value_; }
  bool IsHeld() const { return pointer_ >= 0; }
  // Lets go of the pointer: axes to 0, handle back to the centre.
  void Release();

  void OnEnable() override;
  void OnDisable() override;
  void OnPointerDown(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;

 private:
  void Follow(Vec2 screen);
  void Write(Vec2 value);
  InputRegistry& Registry() const;

  std::string horizontal_axis_ = "Horizontal";
  std::string vertical_axis_ = "Vertical";
  float radius_ = 0.0f;
  float dead_zone_ = 0.0f;
  Ref<RectTransform> handle_;
  Vec2 value_{0.0f};
  int pointer_ = -1;
  InputRegistry::Source source_ = -1;
  EventHandle released_ = 0;
};

}  // namespace mc
