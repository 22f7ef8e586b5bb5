// GameManager's unsticking of a special attack whose animation never ran to its end.
#include "core/GameManager.h"

#include "combat/PowerAbilities.h"
#include "platform/runtime/GameObject.h"

namespace mc {

void GameManager::CheckAttacks() {
  GameObject* robot = RobotPlayer.Get();
  if (!robot) return;
  // Only the first one still running, in this order.
  if (auto* thunder = robot->GetComponent<ThunderAttackAbility>(); thunder && thunder->tunderAttack) {
    thunder->OnThunderAttackComplete();
  } else if (auto* shark = robot->GetComponent<SharkAttackAbility>(); shark && shark->sharkAttack) {
    shark->OnSharkAttackComplete();
  } else if (auto* tornado = robot->GetComponent<TornadoAttackAbility>(); tornado && tornado->tornadoAttack) {
    tornado->OnTornadoAttackComplete();
  } else if (auto* run = robot->GetComponent<RunAttckAbility>(); run && run->runAttack) {
    run->OnRunAttackComplete();
  }
}

}  // namespace mc
