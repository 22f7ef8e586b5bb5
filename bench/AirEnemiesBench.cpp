// Cost of one gameplay frame in the real city (scene 5, every runtime system headless, null render device)
// with the player in the flying car among its two flying enemies, which follow, aim and shoot; against the
// same flight with no flying enemies. Run pinned to one core (taskset -c 0).
#include <benchmark/benchmark.h>

#include "bench/GameplayBench.h"
#include "core/GameManager.h"
#include "platform/input/InputRegistry.h"
#include "platform/runtime/Engine.h"

namespace mc {
namespace {

constexpr int kAirWarmUpFrames = 300;  // both flying enemies are out and have closed in
constexpr int kAirTurnFrames = 240;    // the craft turns now and then, so the chase never settles

void BM_GameplayFrame_FlyingCarAmongFlyingEnemies(benchmark::State& state) {
  auto owner = BootGameplayForBench();
  Engine& engine = *owner;
  GameManager* gm = BenchManagerWithPlayer(state);
  if (!gm) return;
  gm->PlayerInvincible = true;  // the flying enemies shoot; the run must go on
  if (state.range(0) == 0) gm->FlyingEnemyPool.clear();
  gm->TransformRobotToFlyingCar();
  engine.Input().SetAxis("Vertical", 0.4f);
  int frames = 0;
  for (; frames < kAirWarmUpFrames; ++frames) engine.Tick(kBenchFrame);
  for (auto _ : state) {
    engine.Tick(kBenchFrame);
    ++frames;
    if (frames % kAirTurnFrames == 0) engine.Input().SetAxis("Horizontal", (frames / kAirTurnFrames) % 2 ? 0.5f : 0.0f);
  }
  state.counters["flying_enemies"] = gm->ActiveFlyingEnemies;
  state.counters["form_flying"] = gm->PlayerFlightMode ? 1 : 0;
}
BENCHMARK(BM_GameplayFrame_FlyingCarAmongFlyingEnemies)
    ->Arg(0)
    ->Arg(2)
    ->Iterations(kBenchGameplayFrames)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mc
