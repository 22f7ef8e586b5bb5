// HideMouse: the cursor lock follows MouseToggle, which Escape flips.
#include "character/HideMouse.h"

#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"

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
void HideMouse::ApplyLock() {
  bool pointer_needed = false;
  for (const Ref<GameObject>& screen : pointerScreens)
    if (const GameObject* o = screen.Get(); o && o->ActiveInHierarchy()) pointer_needed = true;
  GetEngine().Input().SetCursorLocked(MouseToggle && !pointer_needed);
}

}  // namespace mc
