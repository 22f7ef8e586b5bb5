// The runtime's own cost per frame: component dispatch and delayed-call scheduling.
#include <benchmark/benchmark.h>

#include "platform/runtime/Engine.h"

namespace mc {
namespace {

class Ticker : public Component {
 public:
  void OnUpdate() override { ++frames; }
  void Fire() { ++fired; }
  int frames = 0;
  int fired = 0;
};

// 10,000 active components with a frame hook, each with a delayed call pending far in the future.
void BM_Frame_10kUpdates_10kPendingCalls(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < 10000; ++i) {
    auto& t = engine.CreateObject("ticker").AddComponent<Ticker>();
    t.Invoke(&Ticker::Fire, 3600.0f + static_cast<float>(i));
  }
  engine.Tick(1.0f / 60.0f);
  for (auto _ : state) engine.Tick(1.0f / 60.0f);
  state.counters["components"] = static_cast<double>(engine.ComponentCount());
  state.counters["pending_calls"] = static_cast<double>(engine.GetScheduler().PendingCalls());
}
BENCHMARK(BM_Frame_10kUpdates_10kPendingCalls)->Unit(benchmark::kMillisecond);

// The same with every call repeating once a second, staggered, so about 170 fire each frame.
void BM_Frame_10kUpdates_10kRepeatingCalls(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < 10000; ++i) {
    auto& t = engine.CreateObject("ticker").AddComponent<Ticker>();
    t.InvokeRepeating(&Ticker::Fire, static_cast<float>(i) / 10000.0f, 1.0f);
  }
  engine.Tick(1.0f / 60.0f);
  for (auto _ : state) engine.Tick(1.0f / 60.0f);
  state.counters["pending_calls"] = static_cast<double>(engine.GetScheduler().PendingCalls());
}
BENCHMARK(BM_Frame_10kUpdates_10kRepeatingCalls)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mc
