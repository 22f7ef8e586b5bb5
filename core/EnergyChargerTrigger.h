// EnergyChargerTrigger: a charging pad in the street that fills the player's energy; usable again after its
// recharge time.
#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class GameObject;

class EnergyChargerTrigger : public Component {
 public:
  static constexpr int kHintBox = 2;

  bool Once = false;
  Ref<GameObject> Particles;
  float EnergyRechargeTime = 30.0f;  // game seconds

  void OnTriggerEnter(Collider& other) override;
  void RechargeEnergyCharger();
};

}  // namespace mc
