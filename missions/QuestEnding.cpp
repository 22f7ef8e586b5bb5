// QuestEnding: the delivery conversation and the end of a collect quest.
#include "missions/QuestEnding.h"

#include "core/GameManager.h"
#include "missions/QuestData.h"
#include "missions/QuestPlayHelpers.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/Text.h"

namespace mc {

namespace quest_play = quest_play_detail;

namespace {

// Runs the scene in which the player hands over a quest item. Showing the object picks the
// character, entering the trigger freezes the game around the final line, and EndQuest completes
// the quest and gives control back. The state it changes lives in the shared GameManager, so what
// OnTriggerEnter sets there is undone by EndQuest and OnDisable between them. EndQuest deactivates
// the owner, which brings on OnDisable's clean-up and readies the object for its next showing.
void EndingShow(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

void QuestEnding::OnEnable() {
  // With three characters the valid numbers are 0 to 2; a 3 is logged and no character is shown.
  if (CharacterNumber < 0 || CharacterNumber >= static_cast<int>(Characters.size())) {
    GetLog().Error("QuestEnding: no character " + std::to_string(CharacterNumber) + " among " +
                   std::to_string(Characters.size()));
    return;
  }
  GameObject* character = Characters[static_cast<std::size_t>(CharacterNumber)].Get();
  if (!character) return;
  Animator* animator = character->GetComponent<Animator>();
  // A character without an Animator clears the reference, so the triggers below don't go to one
  // kept from an earlier showing.
  HumanAnimator = animator ? RefOf(*animator) : Ref<Animator>();
  character->SetActive(true);
}

void QuestEnding::OnTriggerEnter(Collider& other) {
  if (!other.Owner().CompareTag("Player") || once) return;
  GameManager* gm = GameManager::Instance.Get();
  // Leaving before once is set means an entry made without a manager does not use up the
  // conversation.
  if (!gm) return;
  gm->PlayerInvincible = true;
  QuestData* quest = gm->CurrentQuestData.Get();
  if (quest) {
    if (Text* line = FinalDialogueText.Get()) line->SetText(quest->QuestEndMessage);
    QuestData::SetMusicVolume(0.0f);
    if (AudioSource* voice = quest->QuestDialogsAudioSource.Get()) voice->SetClip(quest->deliveryQuestClip);
    quest->DisableAllSounds();
  }
  EndingShow(gm->AgentImage, false);
  EndingShow(gm->UserInterface, false);
  gm->DisableAllAxis();
  EndingShow(Cam, true);
  EndingShow(Particles, false);
  if (Animator* animator = HumanAnimator.Get()) animator->SetTrigger("TalkA");
  once = true;
  quest_play::PlayQuestPickupSound();
  gm->MakeRigidBodyOnOff(true);
}

void QuestEnding::EndQuest() {
  GameManager* gm = GameManager::Instance.Get();
  if (gm) {
    EndingShow(gm->UserInterface, true);
    gm->CompleteQuest();
  }
  // This runs after CompleteQuest and before the player is released, so OnDisable's clean-up
  // happens while the body switch is still on. The object is hidden even without a manager.
  Owner().SetActive(false);
  if (gm) {
    gm->PlayerInvincible = false;
    gm->MakeRigidBodyOnOff(false);
  }
}

void QuestEnding::OnDisable() {
  if (Animator* animator = HumanAnimator.Get()) {
    animator->ResetTrigger("TalkA");
    animator->ResetTrigger("TalkB");
    animator->SetTrigger("Idle");
  }
  EndingShow(Cam, false);
  EndingShow(Particles, true);
  for (const Ref<GameObject>& character : Characters) EndingShow(character, false);
  once = false;
  GameManager* gm = GameManager::Instance.Get();
  if (!gm) return;
  gm->DisconnectStickyInput();
  QuestData::SetMusicVolume(quest_play::kQuestMusicVolume);
  if (QuestData* quest = gm->CurrentQuestData.Get()) quest->EnableAllSounds();
}

}  // namespace mc
