// FlyingTankDeactivate: stands a flying enemy down, once, when the player is no longer in the flying car.
#pragma once

#include "platform/runtime/Component.h"

namespace mc {

class FlyingTankDeactivate : public Component {
 public:
  bool Once = false;

  void OnUpdate() override;
  void OnDisable() override { Once = false; }
};

}  // namespace mc
