// UpdateCameraDistanceDuringBoost: the boost pull-back of the car camera.
#include "character/UpdateCameraDistanceDuringBoost.h"

#include "platform/packages/VehicleCamera.h"
#include "platform/packages/VehicleController.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Time.h"

namespace mc {

namespace {
template <class C>
Ref<C> BoostFindInScene(Engine& engine) {
  if (C* c = engine.FindFirst<C>(true)) return RefOf(*c);
  return {};
}
}  // namespace

void UpdateCameraDistanceDuringBoost::OnStart() {
  if (!carController) carController = BoostFindInScene<VehicleController>(GetEngine());
  if (isVehicleCamera) {
    if (VehicleCamera* camera = GetComponent<VehicleCamera>()) {
      vehicleCamera = RefOf(*camera);
      // The distance the camera starts with is the one it eases back to after a boost.
      defaultDistance = camera->TPSDistance;
    }
  }
}

void UpdateCameraDistanceDuringBoost::OnUpdate() {
  if (!isVehicleCamera) return;
  VehicleCamera* camera = vehicleCamera.Get();
  // With no live camera this update only looks one up; the distance moves from the next update on.
  if (!camera) {
    vehicleCamera = BoostFindInScene<VehicleCamera>(GetEngine());
    return;
  }
  VehicleController* car = carController.Get();
  // Strictly above 1: an input of exactly 1 is no boost, and neither is a missing car.
  const bool boosting = car && car->boostInput > 1.0f;
  // At lerpSpeed 10 and a 0.02 s frame a fifth of the gap closes: from 5 toward 6.5 gives 5.3.
  camera->TPSDistance =
      Lerp(camera->TPSDistance, boosting ? maxOffset : defaultDistance, GetTime().DeltaTime() * lerpSpeed);
}

}  // namespace mc
