// ShooterGun: our stand-in for a gun of the cover shooter package. The game reads only its two counts and
// writes the reserve; the package's own magazine logic (loading, firing, reloading) is not modelled.
#pragma once

#include "platform/runtime/Component.h"

namespace mc {

class ShooterGun : public Component {
 public:
  float LoadedBullets = 0.0f;  // in the magazine
  float BulletInventory = 0.0f;  // in reserve
};

}  // namespace mc
