// MobileDroneMovement: key states to the drone's feed inputs.
#include "character/MobileDroneMovement.h"

#include "platform/input/InputRegistry.h"
#include "platform/packages/DroneController.h"
#include "platform/runtime/Engine.h"

namespace mc {

// Polls eight keys each frame into the drone's feeds. A drone wired beforehand is kept; otherwise
// OnStart looks for one on this object, and without one OnUpdate does nothing.
void MobileDroneMovement::OnStart() {
  if (!drone) {
    if (DroneController* d = GetComponent<DroneController>()) drone = RefOf(*d);
  }
}

void MobileDroneMovement::OnUpdate() {
  DroneController* d = drone.Get();
  if (!d) return;
  const InputRegistry& input = GetEngine().Input();
  auto held = [&input](const char* key) { return input.GetKey(key) ? 1.0f : 0.0f; };
  // Opposite keys are not cancelled here: W and S together set both feeds to 1.
  d->forward = held("W");
  d->backward = held("S");
  d->leftward = held("A");
  d->rightward = held("D");
  d->upward = held("I");
  d->downward = held("K");
  d->rotateLeft = held("J");
  d->rotateRight = held("L");
}

}  // namespace mc
