// DisableSplashBGM: switches the surviving splash music off when its own object is shown.
#pragma once

#include "platform/runtime/Component.h"

namespace mc {

class DisableSplashBGM : public Component {
 public:
  void OnEnable() override;
};

}  // namespace mc
