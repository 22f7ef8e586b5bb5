// CarNosSystem: places the nitro effect under the car and switches it.
#include "character/CarNosSystem.h"

#include "platform/packages/VehicleCamera.h"
#include "platform/packages/VehicleController.h"
#include "platform/runtime/Engine.h"

namespace mc {

// Instantiates the nitro effect once and keeps a reference to it, which the activate and
// deactivate calls use to show or hide it. LocalCarTransform must be set before creation to become
// the parent; otherwise the effect hangs under this object.
void CarNosSystem::OnCreate() {
  if (CarNosPrefab.build) {
    Transform* parent = LocalCarTransform.Get();
    GameObject& effect = GetEngine().Instantiate(CarNosPrefab, parent ? parent : &GetTransform());
    CarNosObject = effect.GetRef();
  }
  // An assigned controller wins; only an empty reference is filled from this object.
  if (!CarController) {
    if (VehicleController* car = GetComponent<VehicleController>()) CarController = RefOf(*car);
  }
}

void CarNosSystem::OnStart() {
  if (VehicleCamera* camera = CarCamera.Get()) OriginalTPSDistance = camera->TPSDistance;
}

void CarNosSystem::ActivateCarNos() {
  CarNosActive = true;
  if (GameObject* effect = CarNosObject.Get()) effect->SetActive(true);
}

void CarNosSystem::DeactivateCarNos() {
  CarNosActive = false;
  if (GameObject* effect = CarNosObject.Get()) effect->SetActive(false);
}

}  // namespace mc
