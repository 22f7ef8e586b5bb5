// Cost of one gameplay frame in the real city (scene 5, every runtime system headless, null render device)
// with the city's population at 0 (none), 1x (the default: six pedestrians and three cars per block), 2x, 4x
// and 8x, the default roaming soldiers included. A fixed number of frames per run, pinned to one core
// (taskset -c 0). The population's share is a run's time minus the 0 run's; 8x should cost at most 8.5 times
// the 1x share. bench/per_unit_table.py repeats the runs and prints the shares per times the default.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/Systems.h"
#include "city/CivilianHealth.h"
#include "city/LifeSpawner.h"
#include "city/TrafficCarHealth.h"
#include "content/GameplayScene.h"
#include "core/GameManager.h"
#include "platform/render/NullRenderDevice.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"

namespace mc {
namespace {

constexpr float kCityLifeFrame = 1.0f / 60.0f;
constexpr int kCityLifeWarmUp = 240;  // the largest populations are in place and walking
constexpr int kCityLifeFrames = 900;

void BM_GameplayFrame_CityLife(benchmark::State& state) {
  const int times = static_cast<int>(state.range(0));
  const std::string data_dir = (std::filesystem::temp_directory_path() / "mechcity-bench").string();
  std::filesystem::create_directories(data_dir);
  auto owner = std::make_unique<Engine>();
  Engine& engine = *owner;
  engine.GetSettings().Set("data_dir", data_dir);
  InstallSystems(engine, std::make_shared<NullRenderDevice>());
  GameplaySceneOptions options;
  options.city_life = times > 0;
  options.life.pedestrians_per_block *= times;
  options.life.cars_per_block *= times;
  engine.RegisterScene(5, "Gameplay", [options](Scene& scene) { BuildGameplaySceneWith(scene, options); });
  engine.LoadScene(5);
  for (int i = 0; i < kCityLifeWarmUp; ++i) engine.Tick(kCityLifeFrame);
  GameManager* gm = GameManager::Instance.Get();
  if (!gm || !gm->ActivePlayer) {
    state.SkipWithError("the gameplay scene has no player");
    return;
  }
  gm->PlayerInvincible = true;  // the soldiers shoot; the run must go on

  for (auto _ : state) engine.Tick(kCityLifeFrame);

  int walkers = 0, cars = 0;
  for (LifeSpawner* spawner : LifeSpawner::All())
    for (const Ref<GameObject>& ref : spawner->Members()) {
      GameObject* member = ref.Get();
      if (!member || !member->ActiveInHierarchy()) continue;
      walkers += member->GetComponent<CivilianHealth>() ? 1 : 0;
      cars += member->GetComponent<TrafficCarHealth>() ? 1 : 0;
    }
  state.counters["active_pedestrians"] = walkers;
  state.counters["active_cars"] = cars;
}
BENCHMARK(BM_GameplayFrame_CityLife)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kCityLifeFrames);

}  // namespace
}  // namespace mc
