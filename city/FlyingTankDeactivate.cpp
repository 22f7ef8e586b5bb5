// FlyingTankDeactivate: the stand-down check, every frame.
#include "city/FlyingTankDeactivate.h"

#include "city/FlyingTankHealth.h"
#include "core/GameManager.h"

namespace mc {

void FlyingTankDeactivate::OnUpdate() {
  GameManager* gm = GameManager::Instance.Get();
  if (!gm || gm->PlayerFlightMode || Once) return;
  Once = true;
  if (FlyingTankHealth* health = GetComponent<FlyingTankHealth>()) health->DeadWithoutFight();
}

}  // namespace mc
