// The few call-side operations quest play leans on (the scene's sound switching, the agent's preparation
// and its start without a conversation), reached through one place so quest play does not depend on how
// the call side is put together.
#pragma once

namespace mc {

class GameManager;
class QuestData;

namespace quest_calls {

void EnableAllSounds(QuestData& quest);
void DisableAllSounds(QuestData& quest);
// Places and configures the agent for the running quest.
void InitializePreQuestData(GameManager& gm);
// The agent starts the quest at once, without its lines; it ends in PlayCutSceneAgentLocation.
void AgentStartQuest(GameManager& gm);

}  // namespace quest_calls
}  // namespace mc
