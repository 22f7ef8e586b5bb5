/*
 * Turns keyboard presses into clicks on named buttons, so a key runs whatever the button itself
 * runs. OnUpdate picks the name list that belongs to the key, and Press walks it until one button
 * accepts the click.
 */
#include "frontend/MenuKeys.h"

#include "platform/runtime/Engine.h"
#include "platform/ui/Button.h"
#include "services/AdsManagerWrapper.h"

namespace mc {

bool MenuKeys::Press(const std::vector<std::string>& names) {
  Engine& engine = GetEngine();
  for (const std::string& name : names) {
    GameObject* o = engine.FindObject(name);
    if (!o) continue;
    Button* button = o->GetComponent<Button>();
    // A button that refuses the click does not end the search; later names still get their turn.
    if (button && button->Click()) return true;
  }
  return false;
}

void MenuKeys::OnUpdate() {
  // A full-screen ad takes the keys (Escape closes it there).
  if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get())
    if (AdNetwork* network = ads->Network(); network && network->FullScreen()) return;
  InputRegistry& input = GetEngine().Input();
  if (input.GetKeyDown("Left")) Press(PreviousButtons);
  if (input.GetKeyDown("Right")) Press(NextButtons);
  if (input.GetKeyDown("Return")) Press(ConfirmButtons);
  if (input.GetKeyDown("Escape") || input.GetKeyDown("Backspace")) Press(BackButtons);
}

}  // namespace mc
