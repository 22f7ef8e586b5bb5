// ShooterHit: the hit message the cover-shooter weapons send to whatever their bullet strikes.
#pragma once

#include "platform/math/Math.h"

namespace mc {

struct ShooterHit {
  Vec3 Position{0.0f};  // world point the bullet struck
  Vec3 Normal{0.0f, 1.0f, 0.0f};
  float Damage = 0.0f;  // the weapon's own amount; the target decides whether to use it
};

}  // namespace mc
