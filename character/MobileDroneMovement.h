// MobileDroneMovement: flies the drone toy from the keyboard: W/S forward and back, A/D sideways, I/K up
// and down, J/L turn. Each feed is 1 while its key is held and 0 otherwise.
#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class DroneController;

class MobileDroneMovement : public Component {
 public:
  Ref<DroneController> drone;  // found on this object when unset

  void OnStart() override;
  void OnUpdate() override;
};

}  // namespace mc
