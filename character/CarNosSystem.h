// CarNosSystem: the car's nitro effect. A copy of the effect template hangs under the car and is shown while
// the nitro is on.
#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Template.h"

namespace mc {

class VehicleCamera;
class VehicleController;

class CarNosSystem : public Component {
 public:
  Template CarNosPrefab;
  Ref<GameObject> CarNosObject;
  Ref<Transform> LocalCarTransform;
  Ref<VehicleController> CarController;
  Ref<GameObject> GasButton;
  Ref<VehicleCamera> CarCamera;
  float OriginalTPSDistance = 0.0f;
  float MaxCameraMovement = 15.0f;
  float MovementSpeed = 11.0f;
  bool CarNosActive = false;
  bool Mutex = false;

  void OnCreate() override;
  void OnStart() override;
  void ActivateCarNos();
  void DeactivateCarNos();
};

}  // namespace mc
