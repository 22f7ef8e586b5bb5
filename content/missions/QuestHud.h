// The quest parts of the gameplay HUD: instruction line, kill counter, collected-item box, the agent's
// pop-up, the completion pop-up, the power-up message and the winning particles.
#pragma once

namespace mc {

class GameManager;
class GameObject;
class Scene;

// Wires the manager's quest HUD fields; `ui` is the manager's UserInterface canvas. An instruction box the
// scene already has (the call side's) is kept.
void AddQuestHud(Scene& scene, GameManager& gm, GameObject& ui);

}  // namespace mc
