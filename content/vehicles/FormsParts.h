// Small content components of the player forms: brake lights, the flying car's boost key, the horse's
// buttons from virtual buttons, and a volume that hides itself a moment after it is shown.
#pragma once

#include <memory>
#include <vector>

#include "platform/math/Math.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class BullController;
class FlightSystem;
class Material;
class VehicleController;

// Lights the brake lamps while the car brakes or reverses.
class CarBrakeLights : public Component {
 public:
  Ref<VehicleController> car;
  std::shared_ptr<Material> lamp;
  void OnUpdate() override;

 private:
  int lit_ = -1;
};

// Holds the flying car's boost while "Nitro" is held.
class FlyingCarBoost : public Component {
 public:
  Ref<FlightSystem> flight;
  void OnUpdate() override;
};

// The horse's buttons from the virtual buttons "HorseAction", "HorseJump", "HorseStomp" and "HorseRun"
// (held: runs; released: ends the run), so the on-screen buttons and the keys share one path.
class BullButtons : public Component {
 public:
  Ref<BullController> bull;
  void OnUpdate() override;
};

// Hides its object `seconds` after being shown (a stomp's damage volume).
class HideAfterSeconds : public Component {
 public:
  float seconds = 0.5f;
  void OnEnable() override;

 private:
  Sequence HideLater();
};

}  // namespace mc
