// VehicleControls: the vehicle physics package's on-screen and keyboard controls of one car. While its
// panel is shown it writes the car controller's inputs from the virtual axes "Vertical" (gas forward, brake
// and reverse back) and "Horizontal" (steering), the buttons "Handbrake" and "Nitro", and the on-screen
// pedals ("CarGas", "CarBrake", or the gas pedal's pressed flag).
#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class VehicleController;

class VehicleControls : public Component {
 public:
  static constexpr float kBoostInput = 1.5f;  // boost input while the nitro is held (boosting above 1)

  Ref<VehicleController> carController;
  bool gasPedalPressed = false;

  // Lets go of every pedal and the wheel.
  void ResetInputs();

  void OnUpdate() override;
  void OnDisable() override;
};

}  // namespace mc
