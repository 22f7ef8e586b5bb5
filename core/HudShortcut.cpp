// HudShortcut: one press of the virtual button is one click.
#include "core/HudShortcut.h"

#include "platform/runtime/Engine.h"
#include "platform/ui/Button.h"

namespace mc {

void HudShortcut::OnEnable() { shown_frame_ = GetTime().FrameCount(); }

void HudShortcut::OnUpdate() {
  if (buttonName.empty() || GetTime().FrameCount() == shown_frame_) return;
  if (!GetEngine().Input().GetButtonDown(buttonName)) return;
  if (Button* button = GetComponent<Button>()) button->Click();
}

}  // namespace mc
