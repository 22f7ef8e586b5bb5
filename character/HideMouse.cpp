// HideMouse: the cursor lock follows MouseToggle, which Escape flips.
#include "character/HideMouse.h"

#include "platform/runtime/Engine.h"

namespace mc {

void HideMouse::OnStart() {
  MouseToggle = true;
  ApplyLock();
}

void HideMouse::OnUpdate() {
  if (GetEngine().Input().GetKeyDown("Escape")) MouseToggle = !MouseToggle;
  ApplyLock();
}

// The registry's lock both confines and hides the cursor; the desktop device applies it at frame end.
void HideMouse::ApplyLock() { GetEngine().Input().SetCursorLocked(MouseToggle); }

}  // namespace mc
