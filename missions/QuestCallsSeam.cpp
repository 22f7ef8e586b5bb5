// The call-side operations quest play uses. Until the call side is in the game these keep the quest
// playable on its own: the sound stays as it is, the agent is placed at its spot, and the quest starts
// straight from the agent's place.
#include "missions/QuestCallsSeam.h"

#include "core/GameManager.h"
#include "missions/QuestData.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"

namespace mc::quest_calls {

void EnableAllSounds(QuestData& /*quest*/) {}

void DisableAllSounds(QuestData& /*quest*/) {}

void InitializePreQuestData(GameManager& gm) {
  QuestData* quest = gm.CurrentQuestData.Get();
  GameObject* agent = gm.QuestStarterObject.Get();
  if (!quest || !agent) return;
  if (Transform* at = quest->QuestStarterPosition.Get())
    agent->GetTransform().SetPositionAndRotation(at->Position(), at->Rotation());
  gm.TurningTransform = Ref<Transform>(&agent->GetTransform(), agent->Life());
}

void AgentStartQuest(GameManager& gm) {
  if (GameObject* agent = gm.QuestStarterObject.Get()) agent->SetActive(false);
  gm.PlayCutSceneAgentLocation();
}

}  // namespace mc::quest_calls
