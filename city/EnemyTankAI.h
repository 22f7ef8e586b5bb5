// EnemyTankAI: a tank's turret: it chases the player over the navigation mesh, stops when the player comes
// in range, turns its hull to the player and fires a hit-scan shell every 100 frames.
#pragma once

#include "city/TurretAI.h"

namespace mc {

class EnemyTankAI : public TurretAI {
 public:
  static constexpr TurretTraits kTraits{90.0f, 100, true, true};

  EnemyTankAI() : TurretAI(kTraits) {}
};

}  // namespace mc
