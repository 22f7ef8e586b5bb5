// Boss: the quest boss, a giant figure of simple shapes driven by the NPC behaviour package: its animation
// controller (its punch and angry clips raise the effects), health bar, effects and the pieces it breaks
// into. Placed inactive near a square as "BossEnemy" with its spawn points; the boss quest enables it, and
// the "boss-show" debug command stands it 15 m in front of the player.
#pragma once

#include <memory>
#include <vector>

#include "platform/math/Math.h"

namespace mc {

class AnimatorController;
class GameManager;
class GameObject;
class Scene;

namespace boss {

inline constexpr int kStartingHealth = 1000;
inline constexpr float kBulletDamage = 10.0f;
inline constexpr float kRopeDamage = 50.0f;
inline constexpr float kFireballDamage = 40.0f;  // 25 fireballs, power hits or rifle shots
inline constexpr int kPunchDamage = 40;
inline constexpr float kAttackDistance = 4.5f;    // metres
inline constexpr float kHeight = 6.6f;
inline constexpr float kShowDistance = 15.0f;
inline constexpr float kPunchClipLength = 1.2f;
inline constexpr float kPunchImpact = 0.45f;     // normalised time of the blow
inline constexpr float kAngryClipLength = 1.4f;
inline constexpr float kAngryShout = 0.25f;
inline constexpr int kHitsPerRage = 3;           // it roars after every third hit

}  // namespace boss

// Float "Speed", triggers "Punch" and "Angry"; states "Idle", "Walk", "Punch" and "Angry".
std::shared_ptr<AnimatorController> BossController();

// Builds the inactive boss "BossEnemy" on the ground at `at`, facing `facing` (flat).
GameObject& BuildBoss(Scene& scene, const Vec3& at, const Vec3& facing);

// The boss placed beside the square nearest the player's start (other than the start's own), its spawn
// points "BossEnemyLocations" around that square, and the "boss-show" command.
void AddBoss(Scene& scene, GameManager& gm, const Vec3& player_spawn, const std::vector<Vec3>& squares);

}  // namespace mc
