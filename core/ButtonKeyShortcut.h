// ButtonKeyShortcut: a desktop key for an on-screen button. When the virtual button is pressed (or
// released, for the second half of a hold) it clicks the Button on this object, but only while that
// button is on screen and usable, so a key can do no more than a touch could.
#pragma once

#include <string>

#include "platform/runtime/Component.h"

namespace mc {

class ButtonKeyShortcut : public Component {
 public:
  std::string buttonName;  // the virtual button, e.g. "ToCar"
  bool onRelease = false;  // click when the key goes up instead of down

  void OnUpdate() override;
};

}  // namespace mc
