// Cost of one gameplay frame in the real city (scene 5, every runtime system headless, null render device)
// with the default roaming soldiers, with and without the police: 4 police cars, 2 tanks and 2 helicopters
// chasing the walking player (and the policemen the cars let out). Run pinned to one core (taskset -c 0).
#include <benchmark/benchmark.h>

#include "bench/GameplayBench.h"
#include "city/PoliceCarAI.h"
#include "city/PoliceCarHealth.h"
#include "content/enemies/PoliceVehicles.h"
#include "core/GameManager.h"
#include "platform/input/InputRegistry.h"
#include "platform/nav/NavMeshSystem.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/Transform.h"

namespace mc {
namespace {

constexpr int kPoliceBenchCars = 4, kPoliceBenchTanks = 2, kPoliceBenchHelicopters = 2;
constexpr int kPoliceBenchWarmUp = 120;
constexpr int kPoliceBenchTurnFrames = 600;

// A walkable point `metres` from `centre`, toward `angle` (degrees), or none.
bool PoliceBenchPoint(Engine& engine, const Vec3& centre, float angle, float metres, Vec3& out) {
  NavMeshSystem* nav = engine.GetSystem<NavMeshSystem>();
  if (!nav) return false;
  const Vec3 dir = Rotate(Euler(0.0f, angle, 0.0f), Vec3(0.0f, 0.0f, 1.0f));
  auto hit = nav->SamplePosition(centre + dir * metres, 8.0f);
  if (!hit) return false;
  out = hit->position;
  return true;
}

// Tops the scene's police up to the benchmark's counts, on a ring around the player.
void PoliceBenchFill(Engine& engine, const Vec3& centre) {
  int cars = 0, tanks = 0, helicopters = 0;
  for (const PoliceCarHealth* h : engine.FindAll<PoliceCarHealth>()) {
    tanks += h->TankCar ? 1 : 0;
    helicopters += h->Helicopter ? 1 : 0;
    cars += h->GetComponent<PoliceCarAI>() ? 1 : 0;
  }
  Scene& scene = *engine.ActiveScene();
  float angle = 0.0f;
  auto place = [&](auto build) {
    for (int tries = 0; tries < 24; ++tries, angle += 37.0f) {
      Vec3 at;
      if (!PoliceBenchPoint(engine, centre, angle, 70.0f + static_cast<float>(tries) * 4.0f, at)) continue;
      Vec3 to = centre - at;
      to.y = 0.0f;
      build(at, LookRotation(Normalized(to)));
      angle += 37.0f;
      return;
    }
  };
  for (; cars < kPoliceBenchCars; ++cars) place([&](const Vec3& at, const Quat& r) { BuildPoliceCar(scene, at, r); });
  for (; tanks < kPoliceBenchTanks; ++tanks)
    place([&](const Vec3& at, const Quat& r) { BuildPoliceTank(scene, at, r); });
  for (; helicopters < kPoliceBenchHelicopters; ++helicopters)
    place([&](const Vec3& at, const Quat& r) { BuildPoliceHelicopter(scene, at, r); });
}

void BM_GameplayFrame_PoliceChasing(benchmark::State& state) {
  auto owner = BootGameplayForBench();
  Engine& engine = *owner;
  GameManager* gm = BenchManagerWithPlayer(state);
  if (!gm) return;
  GameObject* player = gm->ActivePlayer.Get();
  gm->PlayerInvincible = true;  // everybody shoots; the run must go on
  const bool police = state.range(0) != 0;
  if (police) {
    PoliceBenchFill(engine, player->GetTransform().Position());
  } else {
    for (GameObject* vehicle : engine.FindAllWithTag("Police")) vehicle->SetActive(false);
  }
  engine.Input().SetAxis("Vertical", 0.5f);
  int frames = 0;
  for (; frames < kPoliceBenchWarmUp; ++frames) engine.Tick(kBenchFrame);
  for (auto _ : state) {
    engine.Tick(kBenchFrame);
    ++frames;
    if (frames % kPoliceBenchTurnFrames == 0)
      engine.Input().SetAxis("Vertical", (frames / kPoliceBenchTurnFrames) % 2 ? -0.5f : 0.5f);
  }
  int vehicles = 0, out = 0;
  for (const PoliceCarHealth* h : engine.FindAll<PoliceCarHealth>()) vehicles += h->IsDead ? 0 : 1;
  for (const PoliceCarAI* ai : engine.FindAll<PoliceCarAI>(true)) out += ai->PoliceOut ? 1 : 0;
  state.counters["police_vehicles"] = vehicles;
  state.counters["cars_with_men_out"] = out;
}
BENCHMARK(BM_GameplayFrame_PoliceChasing)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kBenchGameplayFrames);

}  // namespace
}  // namespace mc
