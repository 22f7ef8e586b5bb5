// FoodStallTrigger: a street food stall whose vendor hands the player health; usable again after its
// recharge time.
#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class Animator;
class GameObject;

class FoodStallTrigger : public Component {
 public:
  static constexpr int kHintBox = 1;

  bool Once = false;
  Ref<GameObject> Particles;
  float FoodStallRechargeTime = 30.0f;  // game seconds
  int HealthPoints = 300;
  Ref<Animator> SalesWoman;  // the vendor; "GiveHealth" plays her hand-over

  void OnTriggerEnter(Collider& other) override;
  void RechargeFoodStall();
};

}  // namespace mc
