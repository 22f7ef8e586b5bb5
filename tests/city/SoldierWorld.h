// The real gameplay scene on a flat walkable ground, with helpers to place soldiers and the player.
#pragma once

#include "content/enemies/Soldier.h"
#include "city/EnemyAIPre.h"
#include "city/EnemyHealth.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/runtime/Template.h"
#include "tests/content/GameplayWorld.h"

namespace mc::test {

// A 60 m square of flat ground (top at y = 0) that the navigation mesh is baked from, player at the origin.
inline GameplaySceneOptions NavGround() {
  GameplaySceneOptions options;
  options.ground = [](Scene& scene) {
    GameObject& ground = scene.CreateObject("Ground");
    ground.SetTag("Env");
    ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<BoxCollider>().SetSize({60.0f, 1.0f, 60.0f});
    ground.AddComponent<NavMeshSource>().SetBox({60.0f, 1.0f, 60.0f});
    CityLayout layout;
    layout.player_spawn = Vec3(0.0f);
    layout.min = Vec2(-30.0f);
    layout.max = Vec2(30.0f);
    return layout;
  };
  return options;
}

class SoldierWorld {
 public:
  // The scene's own quest enemies are taken out, so the tests see only the soldiers they add.
  SoldierWorld() : gm(game.Start()), player(*game.Find("Player")) {
    gm.EnemyPool.clear();
    if (GameObject* quest_enemies = game.Find("QuestEnemies")) game.engine().DestroyImmediate(*quest_enemies);
  }

  // A soldier standing at `at` on the ground, facing the player.
  GameObject& Spawn(const Vec3& at) {
    Vec3 look = player.GetTransform().Position() - at;
    look.y = 0.0f;
    return game.engine().Instantiate(*SoldierTemplate(), at, LookRotation(Normalized(look)));
  }
  static EnemyAIPre& AI(GameObject& soldier) { return *soldier.GetComponent<EnemyAIPre>(); }
  static EnemyHealth& Health(GameObject& soldier) { return *soldier.GetComponent<EnemyHealth>(); }
  static NavMeshAgent& Agent(GameObject& soldier) { return *soldier.GetComponent<NavMeshAgent>(); }

  float FlatDistanceToPlayer(const GameObject& soldier) const {
    Vec3 d = soldier.GetTransform().Position() - player.GetTransform().Position();
    d.y = 0.0f;
    return Length(d);
  }
  PrefStore& Prefs() { return game.Prefs(); }
  void Step(int frames = 1) { game.world.Step(frames); }
  void StepSeconds(double seconds) { game.world.StepSeconds(seconds); }
  // Steps until done() holds or the time runs out; true when it held.
  template <class F>
  bool StepUntil(F done, double max_seconds) {
    const double end = game.engine().GetTime().UnscaledTime() + max_seconds;
    while (!done()) {
      if (game.engine().GetTime().UnscaledTime() >= end) return false;
      Step();
    }
    return true;
  }

  GameplayWorld game{NavGround()};
  GameManager& gm;
  GameObject& player;
};

}  // namespace mc::test
