// The gameplay scene's phone calls: the call screen with its incoming and conversation pages, the HUD
// countdown, the resume button and instruction box, each form's filming camera, the agent and the quest
// list on the manager's object (the quest records join it from their own builder).
#pragma once

namespace mc {

class GameManager;
class GameObject;
class Scene;

// Needs the interface and the player forms built first (it films each form and hides with the HUD).
void AddCallScreen(Scene& scene, GameManager& gm, GameObject& robot);

}  // namespace mc
