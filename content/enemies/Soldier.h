// The enemy soldier: its template (a figure of simple shapes that chases, shoots, falls apart as a rag-doll
// and returns to its pool), its animation controller and its effects.
#pragma once

#include <cstdint>
#include <memory>

#include "content/robot/Robot.h"

namespace mc {

class AnimatorController;
class Engine;
struct Template;

namespace soldier {

inline constexpr int kEnemyLayer = 11;  // "Enemy": soldiers and their rag-dolls
// "EnemySense": the range spheres. They meet only the player's layer, so a crowd of soldiers does not pair
// every sphere with every other soldier.
inline constexpr int kSenseLayer = 12;
inline constexpr float kMaxHealth = 250.0f;  // one full held-button combo (295), or two limb blows
inline constexpr int kShootDamage = 6;
inline constexpr int kDeathPoints = 100;
inline constexpr int kLifeValue = 1;
inline constexpr float kRangeRadius = 12.0f;  // the player is engaged within this
inline constexpr float kRunSpeed = 3.5f;
inline constexpr float kShootingClipLength = 1.4f;  // one shot per pass of the clip
inline constexpr float kMuzzleOnTime = 0.2f;        // normalised times of the muzzle events
inline constexpr float kMuzzleOffTime = 0.4f;
inline constexpr float kFlinchLength = 0.35f;  // seconds of the recoil from a blow
// The layers a shot may strike, each of which hurts the player: the player robot's own layer only.
inline constexpr std::uint32_t kShotMask = 1u << kPlayerLayer;

}  // namespace soldier

// Defines the "Enemy" and "EnemySense" layers, keeps the sense layer away from all but the player's and
// soldiers' bodies away from each other.
// Call it once when a scene with soldiers is built (the template calls it too).
void RegisterSoldierTemplate(Engine& engine);

// One template for every soldier, shared by all engines. An instance is active, poolable and not a quest
// enemy; callers set EnemyHealth's flags (QuestEnemy, PoolableEnemy, ...) and the components' enabled
// state before they show it.
std::shared_ptr<const Template> SoldierTemplate();

// Idle, run and "Shooting" states; float "Speed" chooses run, bool "Shooting" the firing loop, whose clip
// raises the muzzle events.
std::shared_ptr<AnimatorController> SoldierController();

// Spark burst where a soldier's shot struck, and the puff where the player's attack hit a soldier.
std::shared_ptr<const Template> GunHitEffectTemplate();
std::shared_ptr<const Template> SoldierHitEffectTemplate();
// The spark where any blow lands on a soldier's chest.
std::shared_ptr<const Template> SoldierHitSparkTemplate();

}  // namespace mc
