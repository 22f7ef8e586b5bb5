// FlyingEnemyAI: a switched-off flying enemy has lost the player.
#include "city/FlyingEnemyAI.h"

namespace mc {

void FlyingEnemyAI::OnDisable() {
  TurretAI::OnDisable();
  PlayerFound = false;
}

}  // namespace mc
