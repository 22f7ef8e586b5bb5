// FlyingEnemyAI: a flying enemy's gun: no chase of its own; while the player is in range it looks straight
// at the player and fires a hit-scan shot every 100 frames.
#pragma once

#include "city/TurretAI.h"

namespace mc {

class FlyingEnemyAI : public TurretAI {
 public:
  static constexpr TurretTraits kTraits{90.0f, 100, false, true};

  bool PlayerFound = false;

  FlyingEnemyAI() : TurretAI(kTraits) {}
  void OnDisable() override;

 protected:
  bool CountdownRuns() const override { return PlayerFound; }
  void Engaged() override { PlayerFound = true; }
  void Disengaged() override { PlayerFound = false; }
};

}  // namespace mc
