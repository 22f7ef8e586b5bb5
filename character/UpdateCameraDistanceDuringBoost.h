// UpdateCameraDistanceDuringBoost: pulls a car camera back while the car boosts and eases it in again after.
#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class VehicleCamera;
class VehicleController;

class UpdateCameraDistanceDuringBoost : public Component {
 public:
  float maxOffset = 6.5f;  // camera distance while boosting
  float lerpSpeed = 10.0f;
  bool isSmoothFollowCamera = false;  // the sample assets' follow camera (none in this game)
  bool isVehicleCamera = true;        // the vehicle package's chase camera
  float defaultDistance = 0.0f;
  Ref<VehicleController> carController;
  Ref<VehicleCamera> vehicleCamera;

  void OnStart() override;
  void OnUpdate() override;
};

}  // namespace mc
