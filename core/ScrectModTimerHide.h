// ScrectModTimerHide: a screen that hides the secret-mode countdown badge while it is up.
#pragma once

#include "platform/runtime/Component.h"

namespace mc {

class ScrectModTimerHide : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace mc
