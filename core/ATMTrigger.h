// ATMTrigger: a cash machine in the street. The player walks in and gets 100 coins; it pays again after
// its recharge time.
#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class GameObject;

class ATMTrigger : public Component {
 public:
  static constexpr int kHintBox = 3;

  bool Once = false;  // used, waiting for the recharge
  Ref<GameObject> Particles;
  float ATMRechargeTime = 30.0f;  // game seconds
  Ref<GameObject> CoinShower;

  void OnTriggerEnter(Collider& other) override;
  void RechargeATM();
};

}  // namespace mc
