// EnergyCollider: the strike volume of the energy ball. Shown for one strike, it hits the first target it
// recognises by tag, then stays spent until it is hidden again.
#pragma once

#include "platform/runtime/Component.h"

namespace mc {

class GameObject;

class EnergyCollider : public Component {
 public:
  int EnergyDamage = 0;

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnDisable() override;

 private:
  void Strike(Collider& other, bool entry);
  // Whether the target's tag has a case; a tag without one leaves the volume armed.
  bool StrikeByTag(GameObject& target, bool entry);

  bool Once_ = false;
};

}  // namespace mc
