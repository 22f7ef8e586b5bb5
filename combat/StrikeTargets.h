// StrikeTargets: what the strike volumes do to each kind of target they recognise by tag.
#pragma once

namespace mc {

class GameObject;

namespace strike {

// Smashes and energy balls finish off cut-mesh enemies and dragons at once.
inline constexpr int kPowerKillDamage = 2000;

// DealDamage on the target's EnemyHealth, if it has one.
void DamageEnemyHealth(GameObject& target, int damage);
// EnemyHealth takes the volume's damage; without one, a cut-mesh enemy takes the power kill.
void PowerStrikeEnemy(GameObject& target, int damage);

}  // namespace strike
}  // namespace mc
