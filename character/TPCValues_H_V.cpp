// TPCValues_H_V: the turn toward the enemies.
#include "character/TPCValues_H_V.h"

#include "core/GameManager.h"
#include "platform/runtime/Transform.h"

namespace mc {

void TPCValues_H_V::OnEnable() {
  if (GameManager* gm = GameManager::Instance.Get()) gm->RotateTowardEnemies(GetTransform());
}

}  // namespace mc
