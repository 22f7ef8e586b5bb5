// The roaming enemy waves: the roaming soldier template and the spawner's objects in the scene.
#include "content/enemies/EnemyWaves.h"

#include "city/DespawnAIIfOutOfRange.h"
#include "city/EnemiesSpawnScript.h"
#include "city/EnemyAIPre.h"
#include "city/EnemyHealth.h"
#include "city/RandomPointOnNavMesh.h"
#include "content/enemies/Soldier.h"
#include "core/GameManager.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/Template.h"

namespace mc {

namespace {

// Ties a soldier to the roaming pool. A soldier's own reset leaves it pooled with its chase and health
// switched off, and its death tells nobody but GameManager; here the spawner hears of each death once, and
// a soldier the spawner places again fights again.
class RoamingSoldier : public Component {
 public:
  void OnEnable() override {
    reported_ = false;
    if (auto* ai = GetComponent<EnemyAIPre>()) ai->SetEnabled(true);
    if (auto* health = GetComponent<EnemyHealth>()) health->SetEnabled(true);
  }

  void OnUpdate() override {
    const EnemyHealth* health = GetComponent<EnemyHealth>();
    if (reported_ || !health || !health->Dead) return;
    reported_ = true;
    // A body left behind must not be withdrawn as well: that would count it twice.
    if (auto* watchdog = GetComponent<DespawnAIIfOutOfRange>()) watchdog->despawned = true;
    if (EnemiesSpawnScript* spawner = EnemiesSpawnScript::Instance.Get()) spawner->ReduceSpawnAICount();
  }

 private:
  bool reported_ = false;
};

void BuildRoamingSoldier(GameObject& root, float despawn_distance) {
  SoldierTemplate()->build(root);
  root.AddComponent<DespawnAIIfOutOfRange>().despawnDistance = despawn_distance;
  root.AddComponent<RoamingSoldier>();
}

}  // namespace

std::shared_ptr<const Template> RoamingSoldierTemplate(float despawnDistance) {
  return std::make_shared<const Template>(Template{
      "RoamingSoldier", [despawnDistance](GameObject& root) { BuildRoamingSoldier(root, despawnDistance); }});
}

EnemyWaves AddEnemyWaves(Scene& scene, GameManager& gm, GameObject& player, const EnemyWavesSettings& settings) {
  EnemyWaves waves;
  RegisterSoldierTemplate(scene.GetEngine());
  GameObject* body = gm.ActivePlayer ? gm.ActivePlayer.Get() : &player;

  // On the body from the start, so points are right before GameManager's body is read.
  GameObject& point = scene.CreateObject("EnemySpawnPoint", &body->GetTransform());
  point.GetTransform().SetLocalPosition(settings.robotSpawningOffset);
  waves.sampler = &point.AddComponent<RandomPointOnNavMesh>();
  waves.sampler->range = settings.range;
  waves.sampler->robotSpawningOffset = settings.robotSpawningOffset;
  waves.sampler->carSpawningOffset = settings.carSpawningOffset;

  waves.container = &scene.CreateObject("RoamingEnemies");
  GameObject& spawner_object = scene.CreateObject("EnemiesSpawner");
  waves.spawner = &spawner_object.AddComponent<EnemiesSpawnScript>();
  waves.spawner->EnemiesPrefabs = {RoamingSoldierTemplate(settings.despawnDistance)};
  waves.spawner->maximumAIToSpawn = settings.maximumAIToSpawn;
  waves.spawner->aiSpawningRepeatRate = settings.aiSpawningRepeatRate;
  waves.spawner->Container = waves.container->GetRef();
  return waves;
}

}  // namespace mc
