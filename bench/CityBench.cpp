// Cost of building the city scene: the generator, the static volumes, the merged meshes and the
// navigation bake that follows the load, on one core and on all of them.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/Systems.h"
#include "content/GameplayScene.h"
#include "content/city/CityGenerator.h"
#include "platform/nav/NavMeshSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/NullRenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Scene.h"

namespace mc {
namespace {

constexpr int kCityScene = 91;

// Args: bake threads (0: every core).
void BM_CityScene_Load(benchmark::State& state) {
  NavBakeStats bake;
  std::size_t objects = 0;
  for (auto _ : state) {
    auto owner = std::make_unique<Engine>();
    Engine& engine = *owner;
    engine.AddSystem<PhysicsWorld>(engine);
    NavMeshSettings nav_settings;
    nav_settings.bake_threads = static_cast<int>(state.range(0));
    auto& nav = engine.AddSystem<NavMeshSystem>(engine, nav_settings);
    engine.AddSystem<RenderSystem>(engine, std::make_shared<NullRenderDevice>());
    engine.RegisterScene(kCityScene, "City", [](Scene& scene) { BuildCity(scene); });
    engine.LoadScene(kCityScene);
    bake = nav.LastBake();
    objects = engine.ObjectCount();
    state.PauseTiming();  // tearing the engine down is not part of the load
    owner.reset();
    state.ResumeTiming();
  }
  state.counters["bake_ms"] = bake.milliseconds;
  state.counters["tiles"] = bake.tiles;
  state.counters["polys"] = bake.polys;
  state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_CityScene_Load)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same load without navigation: generator, volumes and meshes alone.
void BM_CityScene_LoadWithoutNavigation(benchmark::State& state) {
  for (auto _ : state) {
    auto owner = std::make_unique<Engine>();
    Engine& engine = *owner;
    engine.AddSystem<PhysicsWorld>(engine);
    engine.AddSystem<RenderSystem>(engine, std::make_shared<NullRenderDevice>());
    engine.RegisterScene(kCityScene, "City", [](Scene& scene) { BuildCity(scene); });
    engine.LoadScene(kCityScene);
    state.PauseTiming();
    owner.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CityScene_LoadWithoutNavigation)->Unit(benchmark::kMillisecond)->Iterations(5);

// The whole gameplay scene as a run loads it: every runtime system, the city, the navigation bake, the
// manager, the HUD and screens, and the persistent services it creates when started directly. Run it
// pinned to one core (taskset -c 0) for the one-core figure; the bake otherwise uses every core.
void BM_GameplayScene_Load(benchmark::State& state) {
  const std::string data_dir = (std::filesystem::temp_directory_path() / "mechcity-bench").string();
  std::filesystem::create_directories(data_dir);
  for (auto _ : state) {
    auto owner = std::make_unique<Engine>();
    Engine& engine = *owner;
    engine.GetSettings().Set("data_dir", data_dir);
    InstallSystems(engine, std::make_shared<NullRenderDevice>());
    engine.RegisterScene(5, "Gameplay", BuildGameplayScene);
    engine.LoadScene(5);
    state.PauseTiming();
    owner.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_GameplayScene_Load)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace mc
