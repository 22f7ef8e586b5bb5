// QuestPlayer: the marker hands the quest to the fight once per showing, then hides itself.
#include "missions/QuestPlayer.h"

#include "core/GameManager.h"
#include "missions/QuestPlayHelpers.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/GameObject.h"

namespace mc {

void QuestPlayer::OnTriggerEnter(Collider& other) {
  if (!other.Owner().CompareTag("Player") || Once) return;
  if (GameManager* gm = GameManager::Instance.Get()) gm->PlayQuest();
  Once = true;
  Owner().SetActive(false);
  quest_play_detail::PlayQuestPickupSound();
}

void QuestPlayer::OnDisable() { Once = false; }

}  // namespace mc
