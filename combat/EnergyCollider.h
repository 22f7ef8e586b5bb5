// EnergyCollider: the strike volume of the energy ball. Shown for one strike, it hits the first target it
// recognises by tag, then stays spent until it is hidden again.
#pragma once

#include "combat/StrikeVolume.h"

namespace mc {

class GameObject;

class EnergyCollider : public StrikeVolume {
 public:
  int EnergyDamage = 0;

  EnergyCollider() : StrikeVolume("EnergyCollider") {}

 protected:
  bool StrikeByTag(GameObject& target, bool entry) override;
};

}  // namespace mc
