// What the front end adds to the gameplay scene: the forced-ad screens and the selected looks.
#pragma once

namespace mc {

class AdManager;
class GameManager;
class GameObject;
class Scene;

// The forced interstitial's scheduler and its windows ("WaitingForAdWindow", "NoAdToDisplayWindow",
// "TapToContinueWindow" and the backdrop) on their own canvas, under the loader.
AdManager& BuildAdScreens(Scene& scene, GameManager& gm);
// Paints the robot in the look stored by the robot catalogue.
void AddSelectedLooks(Scene& scene, GameObject& robot);

}  // namespace mc
