// Rotator: spins its object about its own up axis at `Speed` degrees per second (helicopter rotors).
#pragma once

#include "platform/runtime/Component.h"

namespace mc {

class Rotator : public Component {
 public:
  float Speed = 359.0f;

  void OnUpdate() override;
};

}  // namespace mc
