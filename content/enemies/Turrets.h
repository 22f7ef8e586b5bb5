// Turrets: the guns of tanks and helicopters, attached to whatever vehicle body carries them (the police
// bodies, or the plain bodies here), the helicopter's missile, and plain tank and helicopter bodies with
// the "tank-show" and "helicopter-show" debug commands that place one in front of the player.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/math/Math.h"

namespace mc {

class Engine;
class GameObject;
class Scene;
class TurretAI;
struct Template;

namespace turrets {

inline constexpr int kTankShootDamage = 12;
inline constexpr float kTankRange = 40.0f;        // metres: the trigger volume's radius
inline constexpr float kHelicopterRange = 60.0f;
inline constexpr int kMissileDamage = 20;
inline constexpr float kMissileSpeed = 40.0f;     // launch impulse per kilogram: metres per second
inline constexpr float kMissileMass = 5.0f;
inline constexpr float kMissileLifetime = 6.0f;   // seconds; 240 m at full speed

// What a turret's ray may strike: the player's bodies, and the city that stands in the way.
std::uint32_t TurretShotMask();

}  // namespace turrets

// Where the gun sits on the body, in the body's own space; the muzzle points along the body's forward axis.
struct TurretMount {
  Vec3 muzzle{0.0f, 1.4f, 3.4f};
  Vec3 range_centre{0.0f, 1.0f, 0.0f};
  float range = turrets::kTankRange;
  // Parts the body already has, by path under it (empty: the turret makes its own): the trigger volume that
  // finds the player, the muzzle, and the part that turns to the player (the muzzle and a range volume of
  // the turret's own then sit under it, at the offsets above).
  std::string range_path, muzzle_path, aim_path;
  bool chase = true;  // false: another component of the body drives its agent
};

TurretMount TankMount();
TurretMount HelicopterMount();

// The parts every turret has, on `vehicle` for `ai`: the range volume, the muzzle with its flash and, for a
// hit-scan gun, the tracer; also the shot mask. Returns the muzzle.
GameObject& AttachTurretGun(GameObject& vehicle, const TurretMount& mount, bool tracer, TurretAI& ai);

// A tank's turret on `tank`: range volume, muzzle, flash, tracer and EnemyTankAI. A body without a physics
// body gets a kinematic one, so that the range volume's contacts reach the turret.
void AttachTankTurret(Engine& engine, GameObject& tank, bool policeEnemy, const TurretMount& mount = TankMount());
// A helicopter's launcher on `helicopter`: range volume, muzzle, flash, EnemyHelicopterAI and the missile
// template. A helicopter with a NavMeshAgent chases; without one it hovers where it is put.
void AttachHelicopterTurret(Engine& engine, GameObject& helicopter, bool policeEnemy,
                            const TurretMount& mount = HelicopterMount());

// The missile a helicopter launches: burst and damage on a direct hit of the player, gone after its lifetime.
std::shared_ptr<const Template> EnemyMissileTemplate();

// Plain bodies with their turrets, for tests and the show commands: a tank that chases on the navigation
// mesh, and a helicopter that hovers (no agent). Neither carries a health class.
std::shared_ptr<const Template> PlainTankTemplate();
std::shared_ptr<const Template> PlainHelicopterTemplate();

// Registers "tank-show" and "helicopter-show": one plain vehicle 30 m in front of the player and 10 m to the
// right (the helicopter to the left and 12 m up), facing it.
void AddTurretShowCommands(Scene& scene);

}  // namespace mc
