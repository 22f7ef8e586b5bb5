// A small world for the roaming-enemy tests: a flat 60 m navigation ground, a player, GameManager, the point
// sampler, the spawner and its container, with a cheap cut-on-death enemy template.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "city/CutMeshOnDeath.h"
#include "city/DespawnAIIfOutOfRange.h"
#include "city/EnemiesSpawnScript.h"
#include "city/RandomPointOnNavMesh.h"
#include "core/GameManager.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/NavMeshSystem.h"
#include "platform/runtime/Template.h"
#include "tests/platform/nav/NavTestWorld.h"
#include "tests/support/HeadlessWorld.h"

namespace mc::test {

inline constexpr float kGroundHalf = 30.0f;  // the ground spans -30..30 on x and z, top at y = 0
inline constexpr float kSamplerRange = 10.0f;
inline constexpr float kDespawnDistance = 25.0f;

// What a roaming enemy leaves behind when it is cut.
inline std::shared_ptr<const Template> PiecesTemplate() {
  return std::make_shared<Template>(Template{"CutPieces", [](GameObject&) {}});
}

// A simple cut-on-death enemy with the range watchdog.
inline std::shared_ptr<const Template> DroidTemplate() {
  auto pieces = PiecesTemplate();
  return std::make_shared<Template>(Template{"Droid", [pieces](GameObject& root) {
                                               root.SetTag("Enemy");
                                               auto& health = root.AddComponent<CutMeshOnDeath>();
                                               health.isSimpleEnemies = true;
                                               health.objectToCutTemplate = pieces;
                                               root.AddComponent<DespawnAIIfOutOfRange>().despawnDistance =
                                                   kDespawnDistance;
                                             }});
}

struct WavesWorld {
  explicit WavesWorld(int maximum = 4, Vec3 player_at = Vec3(0.0f))
      : world(1.0f / 30.0f), nav(world.engine.AddSystem<NavMeshSystem>(world.engine, SmallNavSettings())) {
    GameObject& ground = world.Create("Ground");
    ground.GetTransform().SetPosition({0.0f, -0.1f, 0.0f});
    ground.AddComponent<NavMeshSource>().SetBox({2.0f * kGroundHalf, 0.2f, 2.0f * kGroundHalf});

    player = &world.Create("Player");
    player->SetTag("Player");
    player->GetTransform().SetPosition(player_at);
    gm = &world.Create("GameManager").AddComponent<GameManager>();
    gm->ActivePlayer = player->GetRef();
    gm->RobotPlayer = player->GetRef();

    sampler = &world.Create("EnemySpawnPoint").AddComponent<RandomPointOnNavMesh>();
    sampler->range = kSamplerRange;
    container = &world.Create("Enemies");
    spawner = &world.Create("EnemiesSpawner").AddComponent<EnemiesSpawnScript>();
    spawner->EnemiesPrefabs = {DroidTemplate()};
    spawner->maximumAIToSpawn = maximum;
    spawner->Container = container->GetRef();
  }

  double Now() const { return world.engine.GetTime().GameTime(); }
  void StepTo(double time) {
    while (Now() < time - 1e-6) world.Step();
  }
  // Steps until the condition holds; false after `seconds` of game time without it.
  template <class F>
  bool StepUntil(F condition, double seconds) {
    const double end = Now() + seconds;
    while (!condition()) {
      if (Now() > end) return false;
      world.Step();
    }
    return true;
  }

  std::vector<GameObject*> Enemies() const {
    std::vector<GameObject*> out;
    for (Transform* child : container->GetTransform().Children()) out.push_back(&child->Owner());
    return out;
  }
  int ActiveEnemies() const {
    int n = 0;
    for (GameObject* e : Enemies()) n += e->ActiveSelf() ? 1 : 0;
    return n;
  }
  static float FlatDistance(const Vec3& a, const Vec3& b) { return Length(Vec3(a.x - b.x, 0.0f, a.z - b.z)); }

  HeadlessWorld world;
  NavMeshSystem& nav;
  GameObject* player = nullptr;
  GameManager* gm = nullptr;
  RandomPointOnNavMesh* sampler = nullptr;
  GameObject* container = nullptr;
  EnemiesSpawnScript* spawner = nullptr;
};

}  // namespace mc::test
