// The gameplay scene's quest chain: seven quests of the city's story in a QuestContainer, with their agents,
// the quest marker, the dropped items, the delivery agent, the quest enemies' pool and the cutscenes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/city/CityGenerator.h"
#include "platform/runtime/Ref.h"

namespace mc {

class AnimatorController;
class GameManager;
class GameObject;
class QuestContainer;
class QuestData;
class Scene;

inline constexpr int kQuestChainLength = 7;
inline constexpr int kQuestBossQuest = 6;  // the last quest: the boss fight when the scene has a "BossEnemy"
// Quest enemies per enemy of the largest wave: the next wave is placed the moment the last one falls, while
// the fallen come back to the pool 3.1 s later.
inline constexpr int kQuestPoolPerWave = 3;

struct QuestChainParts {
  QuestContainer* container = nullptr;
  std::vector<QuestData*> quests;  // in chain order
  GameObject* marker = nullptr;         // the manager's QuestObject
  GameObject* deliveryAgent = nullptr;  // QuestDeliveryObject
  GameObject* agent = nullptr;          // QuestStarterObject (built here unless the scene has one)
  std::vector<Ref<GameObject>> agentCharacters;  // the agent's figures, one per CharacterNumber
  std::vector<GameObject*> enemyPool;
};

// The agents' animation: "Idle", and the talk states "TalkA" and "TalkB", each reached by its trigger.
std::shared_ptr<AnimatorController> QuestAgentController();

// One figure of shapes per agent character, as inactive children of `parent` named `prefix` and the
// number, each with the agent controller; element i is CharacterNumber i.
std::vector<Ref<GameObject>> AddQuestAgentFigures(Scene& scene, GameObject& parent, const std::string& prefix);

// Builds the chain into the scene and wires the manager (its list, the marker, the delivery agent, the
// agent, the enemy pool). Quest places come from the city's crossings, spread around its middle; a ground
// without roads gets a ring around the player's spawn.
QuestChainParts AddQuestChain(Scene& scene, GameManager& gm, const CityLayout& layout);

}  // namespace mc
