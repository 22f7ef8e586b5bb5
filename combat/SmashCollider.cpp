// SmashCollider: the once-per-showing smash strike.
#include "combat/SmashCollider.h"

#include "city/BossEnemyHealth.h"
#include "combat/StrikeTargets.h"
#include "platform/runtime/GameObject.h"

namespace mc {

bool SmashCollider::StrikeByTag(GameObject& target, bool entry) {
  if (target.CompareTag("BossEnemy")) {
    BossEnemyHealth* boss = strike::BossOf(target);
    if (!boss) return false;
    // The first touch is the full smash; a boss still inside when it lands takes a lighter blow.
    if (entry)
      boss->FireBallDemage();
    else
      boss->OnHit();
    return true;
  }
  // While the tutorial runs, a smashed hostile car stays a car.
  return strike::PowerStrikeByTag(target, entry, SmashDamage, true);
}

}  // namespace mc
