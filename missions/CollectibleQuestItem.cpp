// CollectibleQuestItem: shows the collected-item box and hands over to the delivery step.
#include "missions/CollectibleQuestItem.h"

#include "core/GameManager.h"
#include "missions/QuestData.h"
#include "missions/QuestPlayHelpers.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Text.h"

namespace mc {

void CollectibleQuestItem::OnTriggerEnter(Collider& other) {
  if (!other.Owner().CompareTag("Player") || once) return;
  // Several of the player's volumes can enter in one step; the item is picked up once.
  once = true;
  if (GameManager* gm = GameManager::Instance.Get()) {
    if (Text* box_text = gm->QuestCollectibleItemBoxText.Get())
      if (QuestData* quest = gm->CurrentQuestData.Get()) box_text->SetText(quest->CollectibleItemName);
    if (GameObject* box = gm->QuestCollectibleItemBox.Get()) box->SetActive(true);
    if (DeliverItem) gm->DeliveryQuest();
  }
  Owner().SetActive(false);
  quest_play_detail::PlayQuestPickupSound();
}

}  // namespace mc
