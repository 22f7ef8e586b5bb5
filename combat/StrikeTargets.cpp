// StrikeTargets: the per-target actions shared by the strike volumes.
#include "combat/StrikeTargets.h"

#include "city/CutMeshOnDeath.h"
#include "city/EnemyHealth.h"
#include "platform/runtime/GameObject.h"

namespace mc::strike {

void DamageEnemyHealth(GameObject& target, int damage) {
  if (EnemyHealth* health = target.GetComponent<EnemyHealth>()) health->DealDamage(damage);
}

void PowerStrikeEnemy(GameObject& target, int damage) {
  if (EnemyHealth* health = target.GetComponent<EnemyHealth>()) {
    health->DealDamage(damage);
  } else if (CutMeshOnDeath* cut = target.GetComponent<CutMeshOnDeath>()) {
    cut->TakeDamage(static_cast<float>(kPowerKillDamage));
  }
}

}  // namespace mc::strike
