// EnemiesSpawnScript: keeps a population of roaming enemies around the player: one fill, then re-placing the
// enemies that died or fell behind at fresh random points.
#pragma once

#include <memory>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Sequence.h"

namespace mc {

class GameObject;
struct Template;

class EnemiesSpawnScript : public Component {
 public:
  static constexpr float kGetPlayerDelay = 2.5f;  // seconds from the first frame
  static constexpr float kRefillDelay = 5.0f;     // seconds from the last withdrawal to the next pass
  // Failed point requests one fill pass may make; the fill goes on in the next pass.
  static constexpr int kFillSampleBudget = 32;

  inline static Ref<EnemiesSpawnScript> Instance;  // set before the first frame

  std::vector<std::shared_ptr<const Template>> EnemiesPrefabs;  // each new enemy picks one at random
  int maximumAIToSpawn = 10;
  Ref<GameObject> Container;  // parent of every spawned enemy; its children are the pool
  float aiSpawningRepeatRate = 3.0f;
  int currentSpawnedAICount = 0;  // alive and in range; never below 0
  Ref<GameObject> playerTransform;
  bool allEnemiesSpawned = false;

  void OnEnable() override;
  void OnStart() override;

  void GetPlayer();
  void ReduceSpawnAICount();
  void EnableDisableDroid(bool enable);
  Sequence SpawnAI();
  Sequence ReduceSpawnAICountRoutine();

 private:
  void StartSpawnPass();
  void StopSpawnPasses();
  // The first fill: creates enemies until the population is complete or the sample budget is spent.
  void Fill();
  void Refill();

  std::vector<SequenceHandle> spawn_passes_;
  SequenceHandle reduce_routine_;
  bool fill_failure_logged_ = false;
};

}  // namespace mc
