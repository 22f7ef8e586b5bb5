// Toggle value and its check graphic.
#include "platform/ui/Toggle.h"

#include "platform/ui/Graphic.h"

namespace mc {

// SetIsOn is the only writer of the value: it updates the check graphic before raising the event,
// and setting the same value again does nothing.
void Toggle::SetIsOn(bool on, bool notify) {
  if (on == is_on_) return;
  is_on_ = on;
  ShowCheck();
  if (notify) OnValueChanged.Raise(is_on_);
}

void Toggle::SetCheckGraphic(Graphic* graphic) {
  check_ = graphic ? graphic->RefTo(graphic) : Ref<Graphic>();
  ShowCheck();
}

void Toggle::ShowCheck() {
  if (Graphic* g = check_.Get()) g->SetEnabled(is_on_);
}

bool Toggle::Click() {
  if (!IsInteractable()) return false;
  SetIsOn(!is_on_);
  return true;
}

void Toggle::OnPointerClick(const PointerEventData& /*data*/) { Click(); }

void Toggle::OnEnable() {
  Selectable::OnEnable();
  // Enabling reapplies the current value to the graphic.
  ShowCheck();
}

}  // namespace mc
