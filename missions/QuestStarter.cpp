// QuestStarter: the agent's conversation and the hand-over to the quest.
#include "missions/QuestStarter.h"

#include "city/mapPathCreator.h"
#include "core/GameManager.h"
#include "core/GameManagerHelpers.h"
#include "frontend/SoundManager.h"
#include "missions/QuestData.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/Text.h"

namespace mc {

using namespace game_manager_detail;

namespace {

// Leads the player from the agent's trigger through the dialog lines into the quest.
// OnTriggerEnter prepares the scene, schedules the continue button and shows the first line;
// further NextDialog calls advance Counter until it reaches NumberOfDialogs, and then StartQuest
// raises QuestBegins, releases the player and hides the agent. Hiding runs OnDisable, which resets
// the conversation for the next showing. withoutTriggerStartQuest uses the same preparation and
// start but skips the lines.
constexpr float kQuestStarterMusicVolume = 0.07f;

}  // namespace

void QuestStarter::OnEnable() {
  if (CharacterNumber < 0 || CharacterNumber >= static_cast<int>(Characters.size())) {
    // An empty list passes silently as an agent without characters; only a wrong number into a
    // filled list is logged.
    if (!Characters.empty())
      GetLog().Warning("QuestStarter: no character " + std::to_string(CharacterNumber) + " of " +
                       std::to_string(Characters.size()) + "; the agent shows none");
    return;
  }
  GameObject* character = Characters[static_cast<std::size_t>(CharacterNumber)].Get();
  if (!character) return;
  character->SetActive(true);
  if (Animator* animator = character->GetComponentInChildren<Animator>(true)) HumanAnimator = RefOf(*animator);
}

void QuestStarter::OnDisable() {
  for (const Ref<GameObject>& character : Characters) Show(character, false);
  // StartQuest switches the trigger off, so it has to be on again before the next showing.
  if (Collider* volume = TriggerVolume.Get()) volume->SetEnabled(true);
  once = false;
  Show(Particles, true);
  // OddDialog is not reset with it: after a first conversation of three lines it is true, and the
  // next one opens with "TalkB".
  Counter = 0;
  if (GameManager* gm = GameManager::Instance.Get()) gm->DisconnectStickyInput();
}

void QuestStarter::OnTriggerEnter(Collider& other) {
  if (once || !other.Owner().CompareTag("Player")) return;
  // The conversation waits for the continue button, which shows after the quest's delay.
  PrepareConversation();
  GameManager* gm = GameManager::Instance.Get();
  QuestData* quest = gm ? gm->CurrentQuestData.Get() : nullptr;
  // A call still pending from an earlier entry would show the button before this quest's delay has
  // passed. Without a quest record the delay is 0.
  CancelInvoke(&QuestStarter::EnableButton);
  Invoke(&QuestStarter::EnableButton, quest ? quest->Delay_ContinueButton : 0.0f);
  NextDialog();
  once = true;
}

void QuestStarter::PrepareConversation() {
  if (GameManager* gm = GameManager::Instance.Get()) {
    // StartQuest tests the same two modes to undo this, so a change to the condition belongs in
    // both places.
    if (gm->PlayerCarMode || gm->PlayerFlightMode) gm->MakeRigidBodyOnOff(true);
    gm->PlayerInvincible = true;
    Show(gm->UserInterface, false);
    gm->DisableAllAxis();
    // The route to the agent of the second quest ends here.
    if (gm->CurrentQuest == 1)
      if (mapPathCreator* path = mapPathCreator::Instance.Get()) path->targetSphere.Reset();
  }
  Show(Cam, true);
  Show(ContinueButton, false);
  Show(Particles, false);
}

void QuestStarter::AlternateTalk() {
  Animator* animator = HumanAnimator.Get();
  if (animator) {
    // Starting from false, the gestures run "TalkA", "TalkB", "TalkA". The flag flips even when
    // there is no animator.
    animator->ResetTrigger(OddDialog ? "TalkA" : "TalkB");
    animator->SetTrigger(OddDialog ? "TalkB" : "TalkA");
  }
  OddDialog = !OddDialog;
}

void QuestStarter::NextDialog() {
  // NumberOfDialogs decides the end, not the size of Dialogs. With a count of 3 and two strings,
  // the third call shows an empty line and the fourth starts the quest.
  if (Counter >= NumberOfDialogs) {
    Show(Cam, false);
    StartQuest();
    return;
  }
  AlternateTalk();
  const std::size_t line = static_cast<std::size_t>(Counter);
  // A line or clip the record lacks is skipped: the conversation goes on without it.
  if (Text* text = DialogText.Get()) text->SetText(line < Dialogs.size() ? Dialogs[line] : std::string());
  QuestData::SetMusicVolume(0.0f);
  GameManager* gm = GameManager::Instance.Get();
  if (QuestData* quest = gm ? gm->CurrentQuestData.Get() : nullptr) {
    if (AudioSource* voice = quest->QuestDialogsAudioSource.Get())
      voice->SetClip(line < quest->DialogsClips.size() ? quest->DialogsClips[line] : nullptr);
    quest->DisableAllSounds();
  }
  ++Counter;
}

void QuestStarter::StartQuest() {
  // The trigger goes off before the listeners of QuestBegins run and the body is released, so
  // neither step can cause a new entry while the agent is being put away.
  if (Collider* volume = TriggerVolume.Get()) volume->SetEnabled(false);
  if (Animator* animator = HumanAnimator.Get()) {
    animator->ResetTrigger("TalkA");
    animator->ResetTrigger("TalkB");
    animator->SetTrigger("Idle");
  }
  GameManager* gm = GameManager::Instance.Get();
  // Listeners run while the agent is still active. A music volume they set does not last, since
  // this method sets its own further down.
  QuestBegins.Raise();
  if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlayPickupSound();
  if (gm) {
    if (QuestData* quest = gm->CurrentQuestData.Get()) quest->EnableAllSounds();
    gm->PlayerInvincible = false;
    if (gm->PlayerCarMode || gm->PlayerFlightMode) gm->MakeRigidBodyOnOff(false);
  }
  QuestData::SetMusicVolume(kQuestStarterMusicVolume);
  // Deactivation comes last because it runs OnDisable, which turns the trigger on again and hides
  // the characters.
  Owner().SetActive(false);
}

void QuestStarter::withoutTriggerStartQuest() {
  PrepareConversation();
  StartQuest();
}

// Changes the gesture only; Counter and the shown line stay as they are.
void QuestStarter::withoutTriggerStartDialoug() { AlternateTalk(); }

void QuestStarter::EnableButton() { Show(ContinueButton, true); }

}  // namespace mc
