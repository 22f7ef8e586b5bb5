// Cost of one gameplay frame in the real city (scene 5, every runtime system headless, null render device)
// with 0, 25, 50, 100, 200 or 400 soldiers chasing the walking player. Run pinned to one core (taskset -c 0);
// the cost per soldier is the difference to the 0 run divided by the count. On a shared machine one run says
// little: bench/per_unit_table.py repeats it and prints the table from the minima and medians.
#include <benchmark/benchmark.h>

#include "bench/GameplayBench.h"
#include "city/EnemyAIPre.h"
#include "content/enemies/Soldier.h"
#include "core/GameManager.h"
#include "platform/input/InputRegistry.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Template.h"
#include "platform/runtime/Transform.h"

namespace mc {
namespace {

constexpr float kNearest = 20.0f;   // metres: soldiers start between these distances from the player
constexpr float kFarthest = 70.0f;
constexpr int kWarmUpFrames = 120;  // the soldiers have planned and are on their way
constexpr int kTurnFrames = 600;    // the player walks back and forth, so the chase never settles

// Soldiers on walkable points in a ring around `centre`, facing it.
int PlaceSoldiers(Engine& engine, const Vec3& centre, int count) {
  NavMeshSystem* nav = engine.GetSystem<NavMeshSystem>();
  if (!nav) return 0;
  const NavAreaMask walkable = nav->AreaMask("Walkable");
  Random& random = engine.GetRandom();
  int placed = 0;
  for (int tries = 0; placed < count && tries < count * 50; ++tries) {
    const Vec2 dir = random.InsideUnitCircle();
    if (SqrLength(Vec3(dir.x, 0.0f, dir.y)) < 1e-4f) continue;
    const Vec3 flat = Normalized(Vec3(dir.x, 0.0f, dir.y));
    const Vec3 candidate = centre + flat * random.Range(kNearest, kFarthest);
    auto hit = nav->SamplePosition(candidate, 4.0f, walkable);
    if (!hit) continue;
    engine.Instantiate(*SoldierTemplate(), hit->position, LookRotation(-flat));
    ++placed;
  }
  return placed;
}

void BM_GameplayFrame_SoldiersChasing(benchmark::State& state) {
  auto owner = BootGameplayForBench();
  Engine& engine = *owner;
  GameManager* gm = BenchManagerWithPlayer(state);
  if (!gm) return;
  GameObject* player = gm->ActivePlayer.Get();
  gm->PlayerInvincible = true;  // the soldiers shoot; the run must go on
  const int placed = PlaceSoldiers(engine, player->GetTransform().Position(), static_cast<int>(state.range(0)));
  engine.Input().SetAxis("Vertical", 0.5f);
  int frames = 0;
  for (; frames < kWarmUpFrames; ++frames) engine.Tick(kBenchFrame);

  for (auto _ : state) {
    engine.Tick(kBenchFrame);
    ++frames;
    if (frames % kTurnFrames == 0) engine.Input().SetAxis("Vertical", (frames / kTurnFrames) % 2 ? -0.5f : 0.5f);
  }

  int engaged = 0, on_mesh = 0;
  for (EnemyAIPre* ai : engine.FindAll<EnemyAIPre>()) {
    engaged += ai->Once ? 1 : 0;
    if (NavMeshAgent* agent = ai->AI.Get()) on_mesh += agent->Enabled() && agent->IsOnNavMesh() ? 1 : 0;
  }
  state.counters["soldiers"] = placed;
  state.counters["engaged"] = engaged;
  state.counters["chasing_on_mesh"] = on_mesh;
  // What the cameras drew and culled in the last frame, all cameras together.
  if (const RenderSystem* render = engine.GetSystem<RenderSystem>()) {
    int drawn = 0, culled = 0;
    for (const CameraStats& camera : render->LastFrame().cameras) {
      drawn += camera.renderers_drawn;
      culled += camera.renderers_culled;
    }
    state.counters["renderers_drawn"] = drawn;
    state.counters["renderers_culled"] = culled;
  }
}
BENCHMARK(BM_GameplayFrame_SoldiersChasing)
    ->Arg(0)
    ->Arg(25)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kBenchGameplayFrames);

}  // namespace
}  // namespace mc
