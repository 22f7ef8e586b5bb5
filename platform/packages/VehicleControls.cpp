// VehicleControls: keyboard, stick and pedal input into the car controller.
#include "platform/packages/VehicleControls.h"

#include <algorithm>

#include "platform/input/InputRegistry.h"
#include "platform/packages/VehicleController.h"
#include "platform/runtime/Engine.h"

namespace mc {

// Copies player input into the car controller every frame, overwriting the values left there.
// ResetInputs zeroes the same five inputs and the pedal flag, and runs on disable so that a hidden
// panel does not leave the car driving.
void VehicleControls::ResetInputs() {
  gasPedalPressed = false;
  if (VehicleController* car = carController.Get()) {
    car->gasInput = 0.0f;
    car->brakeInput = 0.0f;
    car->steerInput = 0.0f;
    car->handbrakeInput = 0.0f;
    car->boostInput = 0.0f;
  }
}

void VehicleControls::OnDisable() { ResetInputs(); }

void VehicleControls::OnUpdate() {
  VehicleController* car = carController.Get();
  if (!car) return;
  const InputRegistry& input = GetEngine().Input();
  const float vertical = input.GetAxis("Vertical");
  const bool nitro = input.GetButton("Nitro");
  float gas = std::max(vertical, 0.0f);
  // Nitro implies full gas, since boosting only scales engine force and needs some to scale.
  if (gasPedalPressed || input.GetButton("CarGas") || nitro) gas = 1.0f;
  float brake = std::max(-vertical, 0.0f);
  if (input.GetButton("CarBrake")) brake = 1.0f;
  car->gasInput = gas;
  // Gas wins when both pedals are held, so the controller never receives both.
  car->brakeInput = gas > 0.0f ? 0.0f : brake;
  car->steerInput = input.GetAxis("Horizontal");
  car->handbrakeInput = input.GetButton("Handbrake") ? 1.0f : 0.0f;
  car->boostInput = nitro ? kBoostInput : 0.0f;
}

}  // namespace mc
