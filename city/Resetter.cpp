// Resetter: "NPC" resets the civilian health, "TrafficCar" the car health.
#include "city/Resetter.h"

#include "city/CivilianHealth.h"
#include "city/TrafficCarHealth.h"
#include "platform/runtime/GameObject.h"

namespace mc {

void Resetter::ResetToOriginalState() {
  if (Owner().CompareTag("NPC")) {
    if (CivilianHealth* health = GetComponent<CivilianHealth>()) health->Reset();
  } else if (Owner().CompareTag("TrafficCar")) {
    if (TrafficCarHealth* health = GetComponent<TrafficCarHealth>()) health->ResetCar();
  }
}

}  // namespace mc
