// GameManager's quest-play debug commands for scripts and the quest values it reports to traces.
#include "core/GameManager.h"

#include <limits>
#include <string>
#include <vector>

#include "city/EnemyHealth.h"
#include "core/DebugCommandHelpers.h"
#include "missions/QuestData.h"
#include "missions/QuestPlayHelpers.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Transform.h"

namespace mc {

namespace {

constexpr float kObjectiveDistance = 3.0f;  // metres from the objective

bool ObjectiveShown(const Ref<GameObject>& object) {
  const GameObject* o = object.Get();
  return o && o->ActiveInHierarchy();
}

// The standing quest enemy (or the boss) nearest the player.
GameObject* ObjectiveNearestFoe(GameManager& gm, const Vec3& from) {
  if (QuestData* quest = gm.CurrentQuestData.Get())
    if (ObjectiveShown(quest->SpecialBossQuest)) return quest->SpecialBossQuest.Get();
  GameObject* nearest = nullptr;
  float best = std::numeric_limits<float>::infinity();
  for (GameObject* o : gm.GetEngine().FindAllWithTag("Enemy")) {
    const EnemyHealth* health = o->GetComponent<EnemyHealth>();
    if (!health || !health->QuestEnemy || health->Dead) continue;
    const float d = SqrLength(o->GetTransform().Position() - from);
    if (d < best) {
      best = d;
      nearest = o;
    }
  }
  return nearest;
}

// What the running quest asks of the player now: the dropped item, the delivery agent, the marker, a
// quest enemy while the quest runs, or the agent.
GameObject* CurrentObjective(GameManager& gm, const Vec3& from) {
  if (ObjectiveShown(gm.CollectibleItem)) return gm.CollectibleItem.Get();
  if (ObjectiveShown(gm.QuestDeliveryObject)) return gm.QuestDeliveryObject.Get();
  if (ObjectiveShown(gm.QuestObject)) return gm.QuestObject.Get();
  if (gm.OnQuest)
    if (GameObject* foe = ObjectiveNearestFoe(gm, from)) return foe;
  if (ObjectiveShown(gm.QuestStarterObject)) return gm.QuestStarterObject.Get();
  return nullptr;
}

}  // namespace

void GameManager::RegisterQuestPlayDebug() {
  CommandRegistry& commands = GetEngine().Commands();

  // "goto-objective": stands the active player on the ground 3 m from the current objective, on the side
  // it came from, at rest and facing it. With no objective it leaves the player where it is.
  commands.Register(
      "goto-objective",
      [this](const std::vector<std::string>& args, std::string& error) {
        if (!debug_commands::NoArgs(args, error)) return false;
        GameObject* player = ActivePlayer.Get();
        if (!player) {
          error = "no active player";
          return false;
        }
        const Vec3 from = player->GetTransform().Position();
        GameObject* target = CurrentObjective(*this, from);
        // Between quests there is nothing to go to; a script that asks anyway carries on.
        if (!target) {
          GetLog().Info("goto-objective: no current objective; the player stays where it is");
          return true;
        }
        const Vec3 at = target->GetTransform().Position();
        Vec3 away(from.x - at.x, 0.0f, from.z - at.z);
        if (SqrLength(away) < 1e-6f) away = Vec3(0.0f, 0.0f, 1.0f);
        if (!debug_commands::StandNear(*player, *target, away, kObjectiveDistance, error)) return false;
        debug_commands::FaceToward(*player, at, RobotCamera.Get());
        return true;
      },
      Life());

  // "quest-activate": answers for the running quest as an accepted call does and starts it (the way in
  // while a scene has no call screen).
  commands.Register(
      "quest-activate",
      [this](const std::vector<std::string>& args, std::string& error) {
        if (!debug_commands::NoArgs(args, error)) return false;
        if (!UseQuest || OnQuest) {
          error = OnQuest ? "a quest is already running" : "no quests in this scene";
          return false;
        }
        // As an answered call leaves it: no countdown runs while the quest does.
        CallScreenFirstTimeActive = false;
        CallScreenTimeActive = false;
        OnQuest = true;
        ActivateQuest();
        return true;
      },
      Life());

  StateRegistry& state = GetEngine().State();
  state.Register("quest", [this] { return StateValue(static_cast<double>(CurrentQuest)); }, Life());
  state.Register("on_quest", [this] { return StateValue(OnQuest); }, Life());
  state.Register("quest_kills", [this] { return StateValue(static_cast<double>(QuestKillCount)); }, Life());
}

}  // namespace mc
