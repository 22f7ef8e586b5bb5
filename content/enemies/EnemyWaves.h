// The roaming enemy waves of the gameplay scene: the point sampler on the player, the spawner and its pool
// of soldiers that chase the player, fall behind and come back.
#pragma once

#include <memory>

#include "platform/math/Math.h"

namespace mc {

class EnemiesSpawnScript;
class GameManager;
class GameObject;
class RandomPointOnNavMesh;
class Scene;
struct Template;

struct EnemyWavesSettings {
  // A few soldiers at a time, back soon after each falls: a fight a newcomer can win, and one that an idle
  // player still loses.
  int maximumAIToSpawn = 4;
  float aiSpawningRepeatRate = 2.0f;
  float range = 35.0f;                         // metres around the sampler where soldiers appear
  Vec3 robotSpawningOffset{0.0f, 0.0f, 25.0f};  // ahead of the robot
  Vec3 carSpawningOffset{0.0f, 0.0f, 45.0f};    // further ahead of the faster forms
  float despawnDistance = 120.0f;              // metres behind which a soldier is withdrawn
};

struct EnemyWaves {
  EnemiesSpawnScript* spawner = nullptr;
  RandomPointOnNavMesh* sampler = nullptr;
  GameObject* container = nullptr;  // the pool: every roaming soldier is its child
};

// A soldier that belongs to the roaming pool: the soldier template with the range watchdog, whose death or
// withdrawal is reported to the spawner and who fights again each time the spawner places it.
std::shared_ptr<const Template> RoamingSoldierTemplate(float despawnDistance);

// Adds the sampler (hung on GameManager's active body, or on `player` until one is set), the pool and the
// spawner to the scene. The first soldiers appear a few seconds after the scene starts.
EnemyWaves AddEnemyWaves(Scene& scene, GameManager& gm, GameObject& player, const EnemyWavesSettings& settings = {});

}  // namespace mc
