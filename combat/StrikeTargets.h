// StrikeTargets: what the strike volumes do to each kind of target they recognise by tag.
#pragma once

#include "platform/math/Math.h"

namespace mc {

class GameObject;
class TrafficCarHealth;
class CivilianHealth;
class PoliceCarHealth;
class BossEnemyHealth;
class FlyingTankHealth;

namespace strike {

// Smashes and energy balls finish off cut-mesh enemies and dragons at once.
inline constexpr int kPowerKillDamage = 2000;

// DealDamage on the target's EnemyHealth, if it has one.
void DamageEnemyHealth(GameObject& target, int damage);
// EnemyHealth takes the volume's damage; without one, a cut-mesh enemy takes the power kill.
void PowerStrikeEnemy(GameObject& target, int damage);

// What a smash and an energy ball share: the traffic car, pedestrian, police vehicle, enemy and dragon
// cases, each with the volume's damage. False when the tag has none of these cases or the target lacks the
// health it should carry; the boss is each volume's own.
bool PowerStrikeByTag(GameObject& target, bool entry, int damage, bool tutorial_blocks);

// The health class a tagged target should carry; none (logged once per kind) is a content error the strike
// skips.
CivilianHealth* CivilianOf(GameObject& target);
TrafficCarHealth* CarOf(GameObject& target);
PoliceCarHealth* PoliceOf(GameObject& target);
// Frees a kicked police vehicle's body for the push and the spin (a wreck stays as it lies).
void ReleasePoliceBody(GameObject& vehicle);
// Projectiles on police vehicles: any hit or blast deals the vehicle's whole health. False for other tags.
bool ProjectileDamagePolice(GameObject& target);
// The boss's health, on the struck volume or the boss it belongs to; none is skipped without a word (the
// volumes test for it before use).
BossEnemyHealth* BossOf(GameObject& target);
// A flying enemy's health, on the struck volume or the enemy it belongs to.
FlyingTankHealth* FlyingEnemyOf(GameObject& target);

// A car struck by a smash or energy ball (or kicked) that is hostile, while no traffic robot fights yet
// (and, when `tutorial_blocks`, outside the tutorial), turns into the traffic robot.
bool ShouldConvertToRobot(GameObject& car, bool tutorial_blocks);
void ConvertToRobot(GameObject& car);
// Stops a car's engine: its mover loses power.
void KillCarPower(GameObject& car);
// Frees a struck car's body for a push and a spin: no longer held by its mover, no constraints.
void ReleaseCarBody(GameObject& car);
void StopCarWheels(GameObject& car);

// Projectile weapons on pedestrians and traffic cars: a direct hit deals 25, a blast the target's whole
// health. False when the target is neither.
bool ProjectileDamageCityLife(GameObject& target, bool blast);
inline constexpr int kProjectileHitDamage = 25;

}  // namespace strike
}  // namespace mc
