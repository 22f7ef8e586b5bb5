// Memory of a minute of headless play in the real city (scene 5 with its default population, every runtime
// system, null render device): the robot sprints the streets back and forth while the soldiers and police
// chase. The goal is a peak under 150 MB; read it alone, as the peak is the whole process's:
//   ./build/mechcity_bench --benchmark_filter=Memory
// The windowed peak is reported by the frame-rate benchmark.
#include <benchmark/benchmark.h>

#include "bench/BenchMemory.h"
#include "bench/GameplayBench.h"
#include "core/GameManager.h"
#include "platform/input/InputRegistry.h"

namespace mc {
namespace {

constexpr int kMemoryMinuteFrames = 3600;

void BM_GameplayMemory_HeadlessMinute(benchmark::State& state) {
  auto owner = BootGameplayForBench();
  Engine& engine = *owner;
  GameManager* gm = BenchManagerWithPlayer(state);
  if (!gm) return;
  gm->PlayerInvincible = true;  // the chase must go on for the whole minute
  engine.Input().SetAxis("Vertical", 1.0f);
  engine.Input().SetButton("Sprint", true);
  int frames = 0;
  for (auto _ : state) {
    engine.Tick(kBenchFrame);
    ++frames;
    if (frames % 600 == 0) engine.Input().SetAxis("Vertical", (frames / 600) % 2 ? -1.0f : 1.0f);
    engine.Input().SetAxis("Horizontal", (frames / 200) % 2 ? 0.3f : -0.3f);
  }
  state.counters["rss_mb"] = BenchResidentMb();
  state.counters["peak_rss_mb"] = BenchPeakResidentMb();
}
BENCHMARK(BM_GameplayMemory_HeadlessMinute)->Unit(benchmark::kMillisecond)->Iterations(kMemoryMinuteFrames);

}  // namespace
}  // namespace mc
