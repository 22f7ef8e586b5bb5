// SmashCollider: the strike volume of the ground and jump smash. Shown for one strike, it hits the first target it
// recognises by tag, then stays spent until it is hidden again.
#pragma once

#include "combat/StrikeVolume.h"

namespace mc {

class GameObject;

class SmashCollider : public StrikeVolume {
 public:
  int SmashDamage = 0;

  SmashCollider() : StrikeVolume("SmashCollider") {}

 protected:
  bool StrikeByTag(GameObject& target, bool entry) override;
};

}  // namespace mc
