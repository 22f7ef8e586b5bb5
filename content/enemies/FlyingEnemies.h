// FlyingEnemies: the flying enemies that harass the flying car: their template (a gun drone of simple
// shapes), the pool GameManager launches them from, their spawn points around the flying car, and the
// trace's "flying_enemies" count.
#pragma once

#include <memory>

namespace mc {

class GameManager;
class Scene;
struct Template;

namespace flyingenemies {

inline constexpr int kPoolSize = 4;           // two out at a time, two more while wrecks return
inline constexpr int kHealth = 100;           // four direct hits of a projectile
inline constexpr int kShootDamage = 15;
inline constexpr float kRange = 45.0f;        // metres: the range volume's radius
inline constexpr float kStandOff = 24.0f;     // metres it keeps from the player
inline constexpr float kCruiseSpeed = 22.0f;  // metres per second

}  // namespace flyingenemies

std::shared_ptr<const Template> FlyingEnemyTemplate();

// The pool (inactive enemies under "FlyingEnemies"), the spawn points (children of the flying car, so they
// keep around it) and the census of the trace. Needs GameManager's FlyingCarPlayer; without one the pool and
// the points are left empty.
void AddFlyingEnemies(Scene& scene, GameManager& gm);

}  // namespace mc
