// Toggle: an on/off control; a click flips it. Its check graphic is shown only while it is on.
#pragma once

#include "platform/runtime/Clickable.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/Selectable.h"

namespace mc {

class Graphic;

class Toggle : public Selectable, public Clickable {
 public:
  bool IsOn() const { return is_on_; }
  // Raises OnValueChanged when the value changes and notify is set.
  void SetIsOn(bool on, bool notify = true);
  Graphic* CheckGraphic() const { return check_.Get(); }
  void SetCheckGraphic(Graphic* graphic);

  Event<bool> OnValueChanged;

  bool Click() override;
  void OnPointerClick(const PointerEventData& data) override;
  void OnEnable() override;

 private:
  void ShowCheck();

  bool is_on_ = false;
  Ref<Graphic> check_;
};

}  // namespace mc
