// Scene registry: every scene's builder by build index. Scenes without content yet have empty builders.
#include "content/Scenes.h"

#include "content/FrontScenes.h"
#include "content/GameplayScene.h"
#include "content/PlaygroundScene.h"
#include "content/SecretModeScene.h"
#include "frontend/ScreenList.h"
#include "platform/runtime/Engine.h"

namespace mc {

namespace {

void Empty(Scene&) {}

// The run's countdown overlay joins the scenes from the main menu on, once the remote data has arrived.
template <void (*Build)(Scene&)>
void WithGlobalTimer(Scene& scene) {
  Build(scene);
  AddGlobalTimer(scene);
}

}  // namespace

void RegisterScenes(Engine& engine) {
  RegisterPrefCommands(engine);
  engine.RegisterScene(kConsentSceneIndex, "Consent", BuildConsentScene);
  engine.RegisterScene(kSplashSceneIndex, "Splash", BuildSplashScene);
  engine.RegisterScene(2, "IntroCutscene", Empty);
  engine.RegisterScene(kMainMenuSceneIndex, "MainMenu", WithGlobalTimer<BuildMainMenuScene>);
  engine.RegisterScene(4, "Tutorial", Empty);
  engine.RegisterScene(5, "Gameplay", WithGlobalTimer<BuildGameplayScene>);
  engine.RegisterScene(kSecretModeSceneIndex, "SecretMode", BuildSecretModeScene);
  engine.RegisterScene(kPlaygroundSceneIndex, "Playground", BuildPlaygroundScene);
}

}  // namespace mc
