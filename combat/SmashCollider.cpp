// SmashCollider: the once-per-showing smash strike.
#include "combat/SmashCollider.h"

#include "combat/StrikeTargets.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/GameObject.h"

namespace mc {

bool SmashCollider::StrikeByTag(GameObject& target, bool entry) {
  // Traffic cars, civilians, police cars and the boss get their cases here once their health classes exist.
  if (target.CompareTag("Enemy")) {
    strike::PowerStrikeEnemy(target, SmashDamage);
    return true;
  }
  // A dragon is struck only while it stays inside, never on the first touch.
  if (target.CompareTag("Dragon") && !entry) {
    strike::DamageEnemyHealth(target, strike::kPowerKillDamage);
    return true;
  }
  return false;
}

}  // namespace mc
