// VehicleCamera: the vehicle physics package's chase camera: it trails the car at a third-person distance
// and height, swings round behind it as it turns, and looks a little above the car.
#pragma once

#include <cstdint>

#include "platform/math/Math.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class VehicleCamera : public Component {
 public:
  Ref<Transform> playerCar;
  float TPSDistance = 9.0f;  // metres behind the car; widened while boosting by the game
  float TPSHeight = 3.2f;    // metres above the car
  float TPSLookHeight = 1.2f;
  float TPSRotationDamping = 3.0f;
  float TPSHeightDamping = 5.0f;
  // Layers that stand between the car and the camera (walls): the camera comes in front of them. 0: none.
  std::uint32_t cullingLayer = 0;

  void OnEnable() override;
  void OnLateUpdate() override;
  // Jumps straight to the place behind the car.
  void Snap();

 private:
  void Place(float dt, bool snap);
  float yaw_ = 0.0f;
  float height_ = 0.0f;
};

}  // namespace mc
