// NeverSleepInvoker: keeps the screen from sleeping during play.
#pragma once

#include "platform/runtime/Component.h"

namespace mc {

class NeverSleepInvoker : public Component {
 public:
  void OnStart() override;
};

}  // namespace mc
