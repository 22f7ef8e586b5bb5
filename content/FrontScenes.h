// Builders of the front-end scenes (start-up, splash, main menu) and the loader overlay other scenes reuse.
#pragma once

#include "platform/math/Math.h"

namespace mc {

class GameObject;
class Scene;
class SplashScript;

inline constexpr int kConsentSceneIndex = 0;
inline constexpr int kSplashSceneIndex = 1;
inline constexpr int kIntroCutsceneSceneIndex = 2;
inline constexpr int kMainMenuSceneIndex = 3;
inline constexpr int kGameplaySceneIndex = 5;
inline constexpr int kSecretModeSceneIndex = 6;

// Start-up: the version check and first-run defaults, the persistent services (analytics, ads,
// connectivity), and the terms panel whose accept button (or an earlier acceptance) leads on to the splash.
void BuildConsentScene(Scene& scene);
// The persistent ad wrapper with its house-ad view, unless one runs already.
void AddAdsServices(Scene& scene);
// Splash: the remote-data manager, the splash loader (to the main menu) and the splash music.
void BuildSplashScene(Scene& scene);
// Main menu: balances, the robot, car and animal catalogues, the mode screen and the loader.
void BuildMainMenuScene(Scene& scene);

// A camera with a solid background colour and the scene's audio listener.
GameObject& BuildFrontCamera(Scene& scene, const Vec4& background);
// A screen-space canvas root ("<name>") for a scene's UI.
GameObject& BuildCanvas(Scene& scene, const char* name);
// A hidden full-screen loader ("LoadingOverlay") under the canvas: flavour line, fill bar and percentage.
// Callers set its DefaultSceneIndex and show its object; it should be the canvas's last child, on top.
SplashScript& BuildLoadingOverlay(Scene& scene, GameObject& canvas, int scene_index);

}  // namespace mc
