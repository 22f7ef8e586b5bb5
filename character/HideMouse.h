// HideMouse: keeps the desktop cursor locked and hidden during play; Escape frees it and locks it again.
#pragma once

#include "platform/runtime/Component.h"

namespace mc {

class HideMouse : public Component {
 public:
  bool MouseToggle = false;  // true: cursor locked and hidden

  void OnStart() override;
  void OnUpdate() override;

 private:
  void ApplyLock();
};

}  // namespace mc
