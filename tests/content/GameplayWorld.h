// A headless run of the real gameplay scene (index 5) with the run's systems, on a flat ground or the city.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Systems.h"
#include "content/GameplayScene.h"
#include "core/GameManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderDevice.h"
#include "platform/render/Primitives.h"
#include "platform/runtime/Engine.h"
#include "tests/support/HeadlessWorld.h"

namespace mc::test {

// A 400 m square of flat ground with the player standing at `spawn`.
inline GameplaySceneOptions FlatGround(Vec3 spawn = Vec3(0.0f)) {
  GameplaySceneOptions options;
  options.ground = [spawn](Scene& scene) {
    GameObject& ground = scene.CreateObject("Ground");
    ground.SetTag("Env");
    ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<BoxCollider>().SetSize({400.0f, 1.0f, 400.0f});
    CityLayout layout;
    layout.player_spawn = spawn;
    layout.min = Vec2(-200.0f);
    layout.max = Vec2(200.0f);
    return layout;
  };
  return options;
}

class GameplayWorld {
 public:
  static constexpr int kMainMenu = 3;
  static constexpr int kGameplay = 5;

  explicit GameplayWorld(GameplaySceneOptions options = FlatGround(), float dt = 1.0f / 60.0f) : world(dt) {
    InstallSystems(engine(), std::make_shared<NullRenderDevice>());
    engine().AnalyticsLogged.Add([this](const std::string& name) { analytics.push_back(name); });
    engine().SceneLoaded.Add([this](Scene& scene) { loaded.push_back(scene.Index()); });
    engine().RegisterScene(kMainMenu, "MainMenu", [](Scene&) {});
    engine().RegisterScene(kGameplay, "Gameplay", [options](Scene& scene) { BuildGameplaySceneWith(scene, options); });
  }

  // Loads the gameplay scene and runs its first frame (the before-first-frame steps).
  GameManager& Start() {
    engine().LoadScene(kGameplay);
    world.Step();
    return Manager();
  }

  Engine& engine() { return world.engine; }
  PrefStore& Prefs() { return engine().Prefs(); }
  GameManager& Manager() {
    GameManager* manager = GameManager::Instance.Get();
    EXPECT_NE(manager, nullptr);
    return *manager;
  }
  GameObject* Find(std::string_view name) { return engine().FindObject(name, true); }
  bool Shown(std::string_view name) {
    GameObject* o = Find(name);
    return o && o->ActiveInHierarchy();
  }
  int AnalyticsCount(const std::string& name) const {
    return static_cast<int>(std::count(analytics.begin(), analytics.end(), name));
  }
  bool Run(const std::string& command, std::vector<std::string> args = {}) {
    return engine().Commands().Run(command, args, engine().GetLog());
  }
  StateValue State(const std::string& name) {
    auto values = engine().State().Read();
    auto it = values.find(name);
    EXPECT_NE(it, values.end()) << name;
    return it == values.end() ? StateValue(false) : it->second;
  }

  // Written by engine events, so declared before the world that raises them.
  std::vector<std::string> analytics;
  std::vector<int> loaded;
  HeadlessWorld world;
};

}  // namespace mc::test
