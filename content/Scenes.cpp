// Scene registry. The scenes are still empty; each gets its builder as the game grows.
#include "content/Scenes.h"

#include "content/PlaygroundScene.h"
#include "platform/runtime/Engine.h"

namespace mc {

namespace {

struct SceneEntry {
  int index;
  const char* name;
};

constexpr SceneEntry kScenes[] = {
    {0, "Consent"}, {1, "Splash"}, {2, "IntroCutscene"}, {3, "MainMenu"},
    {4, "Tutorial"}, {5, "Gameplay"}, {6, "SecretMode"},
};

}  // namespace

void RegisterScenes(Engine& engine) {
  for (const SceneEntry& s : kScenes) engine.RegisterScene(s.index, s.name, [](Scene&) {});
  engine.RegisterScene(kPlaygroundSceneIndex, "Playground", BuildPlaygroundScene);
}

}  // namespace mc
