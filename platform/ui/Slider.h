// Slider: a value between a minimum and a maximum, set by pressing or dragging along the slider's rect.
// The fill rect's anchors cover the part up to the value and the handle rect's anchors sit at it, so both
// follow the value when their offsets are zero.
#pragma once

#include "platform/runtime/Event.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/Selectable.h"

namespace mc {

class RectTransform;

class Slider : public Selectable {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  float MinValue() const { return min_; }
  float MaxValue() const { return max_; }
  void SetRange(float min, float max);
  bool WholeNumbers() const { return whole_numbers_; }
  void SetWholeNumbers(bool whole);
  Direction GetDirection() const { return direction_; }
  void SetDirection(Direction direction);
  float Value() const { return value_; }
  // Clamped to the range (and rounded for whole numbers); OnValueChanged is raised on a change when notify.
  void SetValue(float value, bool notify = true);
  float NormalizedValue() const;
  void SetNormalizedValue(float t, bool notify = true);

  void SetFillRect(RectTransform* rect);
  void SetHandleRect(RectTransform* rect);

  Event<float> OnValueChanged;

  void OnEnable() override;
  void OnPointerDown(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;

 private:
  float Constrain(float value) const;
  void UpdateVisuals();
  void SetFromPointer(Vec2 screen);

  float min_ = 0.0f;
  float max_ = 1.0f;
  float value_ = 0.0f;
  bool whole_numbers_ = false;
  Direction direction_ = Direction::LeftToRight;
  Ref<RectTransform> fill_;
  Ref<RectTransform> handle_;
};

}  // namespace mc
