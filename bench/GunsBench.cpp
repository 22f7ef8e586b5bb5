// Cost of one gameplay frame in the real city (scene 5, every runtime system headless, null render device)
// while the robot fights with guns and powers: the rifle firing continuously and a rocket every second
// among 50 soldiers, and a thunder strike every second among 100 soldiers. The soldiers are made
// unkillable so the crowd stays the same size. "objects_growth" is how many scene objects the run added
// after its warm-up: the pools must keep it at 0. Run pinned to one core (taskset -c 0).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/Systems.h"
#include "city/EnemyHealth.h"
#include "combat/ObjectPooler.h"
#include "combat/PowerAbilities.h"
#include "combat/RangedWeapon.h"
#include "combat/ShooterAbility.h"
#include "content/GameplayScene.h"
#include "content/enemies/Soldier.h"
#include "core/GameManager.h"
#include "platform/input/InputRegistry.h"
#include "platform/nav/NavMeshSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/NullRenderDevice.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Template.h"
#include "platform/runtime/Transform.h"

namespace mc {
namespace {

constexpr float kGunsFrame = 1.0f / 60.0f;
// The pools have filled, the soldiers have arrived and the hit effects (2 s each) come and go evenly.
constexpr int kGunsWarmUp = 600;
constexpr int kGunsSettle = 2400;  // frames of the measured run before the object count is first taken

// Scene objects counted at the same point of every one-second cycle, so short-lived effects cancel out.
struct GunsObjectWatch {
  long first = -1;
  long last = -1;
  void Sample(const Engine& engine, int frame) {
    // The crowd closes in over the first seconds (more soldiers inside the blast, more hit effects).
    if (frame % 60 != 59 || frame < kGunsWarmUp + kGunsSettle) return;
    last = static_cast<long>(engine.ObjectCount());
    if (first < 0) first = last;
  }
  double Growth() const { return first < 0 ? 0.0 : static_cast<double>(last - first); }
};

// Unkillable soldiers on walkable points 8 to 25 m around `centre`.
int GunsPlaceSoldiers(Engine& engine, const Vec3& centre, int count) {
  NavMeshSystem* nav = engine.GetSystem<NavMeshSystem>();
  if (!nav) return 0;
  const NavAreaMask walkable = nav->AreaMask("Walkable");
  Random& random = engine.GetRandom();
  int placed = 0;
  for (int tries = 0; placed < count && tries < count * 50; ++tries) {
    const Vec2 dir = random.InsideUnitCircle();
    if (SqrLength(Vec3(dir.x, 0.0f, dir.y)) < 1e-4f) continue;
    const Vec3 flat = Normalized(Vec3(dir.x, 0.0f, dir.y));
    auto hit = nav->SamplePosition(centre + flat * random.Range(8.0f, 25.0f), 4.0f, walkable);
    if (!hit) continue;
    GameObject& soldier = engine.Instantiate(*SoldierTemplate(), hit->position, LookRotation(-flat));
    if (EnemyHealth* health = soldier.GetComponent<EnemyHealth>()) health->maxHealth = 1e9f;
    ++placed;
  }
  return placed;
}

struct GunsBenchRun {
  std::unique_ptr<Engine> owner;
  GameManager* gm = nullptr;
  GameObject* player = nullptr;
  int soldiers = 0;
};

GunsBenchRun GunsStart(int soldiers) {
  GunsBenchRun run;
  const std::string data_dir = (std::filesystem::temp_directory_path() / "mechcity-bench").string();
  std::filesystem::create_directories(data_dir);
  run.owner = std::make_unique<Engine>();
  Engine& engine = *run.owner;
  engine.GetSettings().Set("data_dir", data_dir);
  InstallSystems(engine, std::make_shared<NullRenderDevice>());
  engine.RegisterScene(5, "Gameplay", BuildGameplayScene);
  engine.LoadScene(5);
  for (int i = 0; i < 60; ++i) engine.Tick(kGunsFrame);
  run.gm = GameManager::Instance.Get();
  run.player = run.gm ? run.gm->ActivePlayer.Get() : nullptr;
  if (!run.player) return run;
  run.gm->PlayerInvincible = true;
  run.soldiers = GunsPlaceSoldiers(engine, run.player->GetTransform().Position(), soldiers);
  // Soldiers placed after the scene started take their health at their first frame; raise it after.
  engine.Tick(kGunsFrame);
  for (GameObject* o : engine.FindAllWithTag("Enemy"))
    if (EnemyHealth* health = o->GetComponent<EnemyHealth>()) health->Health = health->maxHealth = 1e9f;
  return run;
}

void GunsLaunchRocket(GameObject& player) {
  ObjectPooler* pooler = ObjectPoolerHandler::objectPooler();
  GameObject* rocket = pooler ? pooler->GetObject("Rpg") : nullptr;
  if (!rocket) return;
  Transform& t = rocket->GetTransform();
  const Transform& body = player.GetTransform();
  t.SetPosition(body.Position() + body.Forward() * 3.0f + Vec3(0.0f, 3.0f, 0.0f));
  t.SetRotation(body.Rotation() * Euler(12.0f, 0.0f, 0.0f));
  rocket->SetActive(true);
  if (RigidBody* rb = rocket->GetComponent<RigidBody>()) {
    rb->SetVelocity(Vec3(0.0f));
    rb->AddForce(t.Forward() * 1500.0f);
  }
}

void BM_GameplayFrame_RifleAndRockets(benchmark::State& state) {
  GunsBenchRun run = GunsStart(50);
  if (!run.player) {
    state.SkipWithError("the gameplay scene has no player");
    return;
  }
  Engine& engine = *run.owner;
  // The rifle's reserve never runs dry in a long run: it keeps reloading and firing.
  if (ShooterAbility* shooter = run.player->GetComponent<ShooterAbility>())
    if (RangedWeapon* rifle = shooter->currentWeapon.Get()) rifle->totalAmmo = 1e9f;
  engine.Input().SetButton("Fire1", true);
  int frames = 0;
  for (; frames < kGunsWarmUp; ++frames) {
    engine.Tick(kGunsFrame);
    if (frames % 60 == 0) GunsLaunchRocket(*run.player);
  }
  GunsObjectWatch watch;
  int stopped = 0;
  for (auto _ : state) {
    engine.Tick(kGunsFrame);
    // Like the player's buttons, nothing is fired while the game is stopped (a forced ad, closed at once).
    if (++frames % 60 == 0 && engine.GetTime().TimeScale() > 0.0f) GunsLaunchRocket(*run.player);
    if (engine.GetTime().TimeScale() <= 0.0f) {
      ++stopped;
      engine.SetTimeScale(1.0f);  // the player closes the ad and fights on
    }
    watch.Sample(engine, frames);
  }
  state.counters["soldiers"] = run.soldiers;
  state.counters["objects_growth"] = watch.Growth();
  state.counters["stopped_frames"] = stopped;
}
BENCHMARK(BM_GameplayFrame_RifleAndRockets)->Unit(benchmark::kMillisecond)->Iterations(10000);

void BM_GameplayFrame_ThunderEverySecond(benchmark::State& state) {
  GunsBenchRun run = GunsStart(100);
  if (!run.player) {
    state.SkipWithError("the gameplay scene has no player");
    return;
  }
  Engine& engine = *run.owner;
  ThunderAttackAbility* thunder = run.player->GetComponent<ThunderAttackAbility>();
  int frames = 0;
  for (; frames < kGunsWarmUp; ++frames) {
    engine.Tick(kGunsFrame);
    if (frames % 60 == 0 && thunder) thunder->CastDamage();
  }
  GunsObjectWatch watch;
  int stopped = 0;
  for (auto _ : state) {
    engine.Tick(kGunsFrame);
    if (++frames % 60 == 0 && thunder && engine.GetTime().TimeScale() > 0.0f) thunder->CastDamage();
    if (engine.GetTime().TimeScale() <= 0.0f) {
      ++stopped;
      engine.SetTimeScale(1.0f);  // the player closes the ad and fights on
    }
    watch.Sample(engine, frames);
  }
  state.counters["soldiers"] = run.soldiers;
  state.counters["objects_growth"] = watch.Growth();
  state.counters["stopped_frames"] = stopped;
}
BENCHMARK(BM_GameplayFrame_ThunderEverySecond)->Unit(benchmark::kMillisecond)->Iterations(10000);

}  // namespace
}  // namespace mc
