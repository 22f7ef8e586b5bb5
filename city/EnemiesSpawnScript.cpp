// EnemiesSpawnScript: the spawn passes, withdrawals and the show/hide of the roaming population.
#include "city/EnemiesSpawnScript.h"

#include <string>

#include "city/DespawnAIIfOutOfRange.h"
#include "city/RandomPointOnNavMesh.h"
#include "core/GameManager.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Template.h"

namespace mc {

// Keeps up to maximumAIToSpawn enemies active under Container through delayed spawn passes. After
// start, GetPlayer launches the first pass; each pass waits, runs Fill until the population has
// once been completed, then runs Refill. ReduceSpawnAICount is the way back in: it lowers the
// count, cancels waiting passes and schedules a new one. Fill and Refill share
// currentSpawnedAICount and stop at the maximum, so a withdrawal that is not reported there leaves
// its place unfilled. Enabling the component clears allEnemiesSpawned, which lets Fill create
// enemies again.
void EnemiesSpawnScript::OnEnable() { allEnemiesSpawned = false; }

void EnemiesSpawnScript::OnStart() {
  Instance = RefOf(*this);
  Invoke(&EnemiesSpawnScript::GetPlayer, kGetPlayerDelay);
}

void EnemiesSpawnScript::GetPlayer() {
  GameManager* gm = GameManager::Instance.Get();
  if (gm) playerTransform = gm->ActivePlayer;
  if (gm && (gm->RobotPlayer || gm->CarPlayer || gm->PlayerHorseMode)) {
    StartSpawnPass();
    return;
  }
  ReduceSpawnAICount();  // no body yet: try again through the refill path
}

void EnemiesSpawnScript::ReduceSpawnAICount() {
  // Restarting the routine restarts its delay, so withdrawals in quick succession lead to one
  // pass, kRefillDelay after the last of them.
  StopSequence(reduce_routine_);
  reduce_routine_ = StartSequence(ReduceSpawnAICountRoutine());
}

Sequence EnemiesSpawnScript::ReduceSpawnAICountRoutine() {
  // The count drops before the wait, so a later withdrawal that cancels this routine while it
  // waits does not undo the decrement. The test keeps the count from going below 0.
  if (currentSpawnedAICount > 0) --currentSpawnedAICount;
  StopSpawnPasses();
  co_await Wait(kRefillDelay);
  StartSpawnPass();
}

Sequence EnemiesSpawnScript::SpawnAI() {
  co_await Wait(aiSpawningRepeatRate);
  if (!allEnemiesSpawned) Fill();
  // Right after a completed Fill this returns at once because the count is at the maximum. It does
  // work when Fill stopped early or was skipped.
  Refill();
}

void EnemiesSpawnScript::StartSpawnPass() {
  // Finished passes leave their handles behind; dropping them here keeps the list from growing
  // with each pass.
  std::erase_if(spawn_passes_, [this](SequenceHandle h) { return !GetEngine().GetScheduler().IsRunning(h); });
  spawn_passes_.push_back(StartSequence(SpawnAI()));
}

// A pass waits only at its start, so every pass still listed is in its initial wait.
void EnemiesSpawnScript::StopSpawnPasses() {
  for (SequenceHandle& h : spawn_passes_) StopSequence(h);
  spawn_passes_.clear();
}

void EnemiesSpawnScript::Fill() {
  if (currentSpawnedAICount >= maximumAIToSpawn) {
    allEnemiesSpawned = true;
    return;
  }
  if (EnemiesPrefabs.empty()) {
    GetLog().Error("EnemiesSpawnScript: no enemy templates to spawn");
    return;
  }
  RandomPointOnNavMesh* sampler = RandomPointOnNavMesh::Instance.Get();
  if (!sampler) {
    GetLog().Error("EnemiesSpawnScript: no RandomPointOnNavMesh in the scene");
    return;
  }
  GameObject* container = Container.Get();
  Transform* parent = container ? &container->GetTransform() : nullptr;
  int failures = 0;
  while (currentSpawnedAICount < maximumAIToSpawn) {
    Vec3 point;
    if (!sampler->RandomPoint(point)) {
      // Failures add up over the whole pass and a success does not reset them: 31 failed requests
      // are retried, the 32nd ends the pass.
      if (++failures < kFillSampleBudget) continue;
      // With no walkable mesh near the player the fill would never end; it resumes in the next pass.
      if (!fill_failure_logged_)
        GetLog().Warning("EnemiesSpawnScript: no walkable point near the player after " +
                         std::to_string(kFillSampleBudget) + " tries, " + std::to_string(currentSpawnedAICount) +
                         " of " + std::to_string(maximumAIToSpawn) + " enemies placed; trying again next pass");
      // Limits the warning to once per stretch of failing passes; a completed fill clears the flag
      // again.
      fill_failure_logged_ = true;
      StartSpawnPass();
      return;
    }
    const auto& prefab = EnemiesPrefabs[GetRandom().Range(0, static_cast<int>(EnemiesPrefabs.size()))];
    // Leaves allEnemiesSpawned false, so enemies already placed stay counted and a later pass
    // continues from there.
    if (!prefab) {
      GetLog().Error("EnemiesSpawnScript: an enemy template entry is empty");
      return;
    }
    GameObject& enemy = GetEngine().Instantiate(*prefab, point, kIdentity, parent);
    enemy.SetActive(true);
    ++currentSpawnedAICount;
  }
  fill_failure_logged_ = false;
  allEnemiesSpawned = true;
}

void EnemiesSpawnScript::Refill() {
  GameObject* container = Container.Get();
  RandomPointOnNavMesh* sampler = RandomPointOnNavMesh::Instance.Get();
  if (!container || !sampler || currentSpawnedAICount >= maximumAIToSpawn) return;
  // Activation runs the children's hooks, which may reorder them; walk a snapshot.
  std::vector<Ref<GameObject>> children;
  for (Transform* child : container->GetTransform().Children()) children.push_back(child->Owner().GetRef());
  for (const Ref<GameObject>& ref : children) {
    if (currentSpawnedAICount >= maximumAIToSpawn) break;
    GameObject* child = ref.Get();
    // Inactive children are the free ones. With a maximum of 10, a count of 8 and three inactive
    // children, two are placed and the third stays in reserve.
    if (!child || child->ActiveSelf()) continue;
    Vec3 point;
    if (!sampler->RandomPoint(point)) continue;
    child->GetTransform().SetPosition(point);
    child->SetActive(true);
    if (auto* watchdog = child->GetComponent<DespawnAIIfOutOfRange>()) watchdog->despawned = false;
    ++currentSpawnedAICount;
  }
}

void EnemiesSpawnScript::EnableDisableDroid(bool enable) {
  GameObject* container = Container.Get();
  RandomPointOnNavMesh* sampler = RandomPointOnNavMesh::Instance.Get();
  if (!container || !sampler) return;
  std::vector<Ref<GameObject>> children;
  for (Transform* child : container->GetTransform().Children()) children.push_back(child->Owner().GetRef());
  for (const Ref<GameObject>& ref : children) {
    GameObject* child = ref.Get();
    Vec3 point;
    // A child for which no point is found keeps both its place and its active state.
    if (!child || !sampler->RandomPoint(point)) continue;
    child->GetTransform().SetPosition(point);
    child->SetActive(enable);
  }
}

}  // namespace mc
