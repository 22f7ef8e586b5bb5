// Button clicks.
#include "platform/ui/Button.h"

namespace mc {

bool Button::Click() {
  if (!IsInteractable()) return false;
  OnClick.Raise();
  return true;
}

void Button::OnPointerClick(const PointerEventData& /*data*/) { Click(); }

}  // namespace mc
