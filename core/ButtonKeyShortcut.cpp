// ButtonKeyShortcut: clicks its button from a key while the button can be pressed.
#include "core/ButtonKeyShortcut.h"

#include "platform/input/InputRegistry.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/Button.h"

namespace mc {

void ButtonKeyShortcut::OnUpdate() {
  if (buttonName.empty()) return;
  const InputRegistry& input = GetEngine().Input();
  const bool edge = onRelease ? input.GetButtonUp(buttonName) : input.GetButtonDown(buttonName);
  if (!edge) return;
  Button* button = GetComponent<Button>();
  if (button && button->IsInteractable()) button->Click();
}

}  // namespace mc
