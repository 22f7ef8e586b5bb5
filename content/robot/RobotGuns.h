// RobotGuns: the player robot's guns and what they need: four guns in the right hand (inventory slots 1
// to 4 after the sword), the shooter ability, the pooled tracers, rockets, trails, explosions and
// fireballs, and the aim and reload states of its animator.
#pragma once

#include <cstdint>

namespace mc {

class GameObject;
class RobotController;
class Scene;

namespace robot_guns {

// Inventory slots (slot 0 is the sword) and the animation's "weaponId" of each gun.
inline constexpr int kSmgSlot = 1;
inline constexpr int kRifleSlot = 2;  // the gun the run starts with
inline constexpr int kShotgunSlot = 3;
inline constexpr int kRocketSlot = 4;
inline constexpr int kGunCount = 4;

inline constexpr const char* kGunNames[kGunCount] = {"SMG", "Rifle", "Shotgun", "RocketLauncher"};

// Pool ids.
inline constexpr const char* kTracerPool = "Tracer";
inline constexpr const char* kRocketPool = "Rpg";
inline constexpr const char* kExplosionPool = "explosion";
inline constexpr const char* kTrailPool = "bullet_Trail";
inline constexpr const char* kFireBallPool = "FireBall";

// Upper-body animation layer and its states.
inline constexpr const char* kUpperLayer = "UpperBody";
inline constexpr const char* kUpperEmpty = "UpperEmpty";
inline constexpr const char* kAim = "Aim";
inline constexpr const char* kReload = "Reload";
inline constexpr float kReloadLength = 1.2f;  // seconds

// Rockets and tracers fly on their own layer, which never meets the robot's.
inline constexpr int kPlayerProjectileLayer = 20;

}  // namespace robot_guns

// Registers the "ObjectPooler" asset, adds the guns to the robot's hand and inventory, the ShooterAbility
// to its controller, and the aim and reload states to its animator. A robot that already has them is left
// as it is. Call after AddRobotCombat, so the sword keeps slot 0.
void AddRobotGuns(Scene& scene, GameObject& robot, RobotController& controller);

}  // namespace mc
