// EnergyCollider: the once-per-showing energy ball strike.
#include "combat/EnergyCollider.h"

#include "city/BossEnemyHealth.h"
#include "combat/StrikeTargets.h"
#include "platform/runtime/GameObject.h"

namespace mc {

bool EnergyCollider::StrikeByTag(GameObject& target, bool entry) {
  if (target.CompareTag("BossEnemy")) {
    BossEnemyHealth* boss = strike::BossOf(target);
    if (!boss) return false;
    boss->FireBallDemage();
    return true;
  }
  // The tutorial does not stop an energy ball from turning a hostile car.
  return strike::PowerStrikeByTag(target, entry, EnergyDamage, false);
}

}  // namespace mc
