// Scene registry: every scene's builder by build index. Scenes without content yet have empty builders.
#include "content/Scenes.h"

#include "content/FrontScenes.h"
#include "content/GameplayScene.h"
#include "content/PlaygroundScene.h"
#include "frontend/ScreenList.h"
#include "platform/runtime/Engine.h"

namespace mc {

namespace {

void Empty(Scene&) {}

}  // namespace

void RegisterScenes(Engine& engine) {
  RegisterPrefCommands(engine);
  engine.RegisterScene(kConsentSceneIndex, "Consent", BuildConsentScene);
  engine.RegisterScene(kSplashSceneIndex, "Splash", BuildSplashScene);
  engine.RegisterScene(2, "IntroCutscene", Empty);
  engine.RegisterScene(kMainMenuSceneIndex, "MainMenu", BuildMainMenuScene);
  engine.RegisterScene(4, "Tutorial", Empty);
  engine.RegisterScene(5, "Gameplay", BuildGameplayScene);
  engine.RegisterScene(6, "SecretMode", Empty);
  engine.RegisterScene(kPlaygroundSceneIndex, "Playground", BuildPlaygroundScene);
}

}  // namespace mc
