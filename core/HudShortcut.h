// HudShortcut: a virtual button (a key or pad button by default) that clicks the on-screen button on its
// object, so a keyboard player reaches every HUD action without freeing the cursor. It acts only while the
// button is shown and usable, exactly as a tap would.
#pragma once

#include <cstdint>
#include <string>

#include "platform/runtime/Component.h"

namespace mc {

class HudShortcut : public Component {
 public:
  std::string buttonName;  // the virtual button, e.g. "Kick"

  void OnEnable() override;
  void OnUpdate() override;

 private:
  // A press that just showed this button (pause showing resume) is not also a press of it.
  std::int64_t shown_frame_ = -1;
};

}  // namespace mc
