// Cost of one gameplay frame with the robot walking through the city: every runtime system headless (null
// render device), the real scene 5 with its roaming soldiers, the stick held forward. Run pinned to one core (taskset -c 0).
#include <benchmark/benchmark.h>

#include "bench/GameplayBench.h"
#include "core/GameManager.h"
#include "platform/input/InputRegistry.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"

namespace mc {
namespace {

void BM_GameplayFrame_RobotWalking(benchmark::State& state) {
  auto owner = BootGameplayForBench();
  Engine& engine = *owner;
  // The roaming soldiers join in and shoot; a dead robot would stop the clock and flatter the figure.
  if (GameManager* gm = GameManager::Instance.Get()) gm->PlayerInvincible = true;
  engine.Input().SetAxis("Vertical", 1.0f);
  const Vec3 start = GameManager::Instance ? GameManager::Instance->ActivePlayer->GetTransform().Position() : Vec3(0.0f);
  int frames = 0;
  for (auto _ : state) {
    engine.Tick(kBenchFrame);
    ++frames;
    // Walking back and forth keeps the robot on the streets however many frames the run takes.
    if (frames % 600 == 0) engine.Input().SetAxis("Vertical", (frames / 600) % 2 ? -1.0f : 1.0f);
  }
  if (GameManager* gm = GameManager::Instance.Get())
    if (GameObject* player = gm->ActivePlayer.Get())
      state.counters["metres_from_start"] = Length(player->GetTransform().Position() - start);
}
BENCHMARK(BM_GameplayFrame_RobotWalking)->Unit(benchmark::kMillisecond)->Iterations(kBenchGameplayFrames);

}  // namespace
}  // namespace mc
