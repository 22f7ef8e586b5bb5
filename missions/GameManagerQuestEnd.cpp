// GameManager quest play after the fight: the dropped item and its delivery, completion, the power-up
// message and the move to the next quest of the chain.
#include "core/GameManager.h"

#include <string>

#include "city/mapPathCreator.h"
#include "core/GameManagerHelpers.h"
#include "core/PlayerPrefsKeys.h"
#include "frontend/SoundManager.h"
#include "missions/QuestData.h"
#include "missions/QuestEnding.h"
#include "missions/QuestPlayHelpers.h"
#include "platform/audio/AudioSource.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Template.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/Text.h"

namespace mc {

using namespace game_manager_detail;
namespace quest_play = quest_play_detail;

namespace {

// Takes a quest from its dropped item to the call for the next quest. InstantiateQuestCollectible
// drops the item and routes the player to it, DeliveryQuest hands over by timer to
// DeliverQuestNow, which sets out the agent, and CompleteQuest shows the reward and schedules
// DeactivateQuest, which moves the chain on. The steps share CurrentQuest, CurrentQuestData and
// OnQuest, and CurrentQuest changes in DeactivateQuest, so whatever runs before it still sees the
// finished quest. CurrentQuest counts from zero, while logs and power-up texts count from one.
constexpr float kQuestSoundBackDelay = 2.0f;      // seconds from a quest voice line to the sound coming back
constexpr float kQuestDeliverySoundDelay = 1.5f;
constexpr float kQuestDeliverNowDelay = 2.0f;
constexpr float kQuestDeactivateDelay = 10.0f;    // seconds the completion shows before the chain moves on
constexpr float kQuestPassedScreenDelay = 3.0f;
const Vec3 kQuestItemDrop{4.0f, -1.0f, 0.0f};     // from the last enemy, world axes

// Loads the clip without playing it. QuestData::DisableAllSounds starts the voice half a second
// later, so the clip has to be set by then.
void QuestVoice(QuestData& quest, const AudioClipPtr& clip) {
  if (AudioSource* voice = quest.QuestDialogsAudioSource.Get()) voice->SetClip(clip);
}

// With no route drawer or no target the route stays as it was.
void QuestRouteTo(GameObject* target) {
  mapPathCreator* route = mapPathCreator::Instance.Get();
  if (route && target) route->SetTarget(target->GetTransform());
}

void QuestSetText(const Ref<Text>& text, const std::string& value) {
  if (Text* t = text.Get()) t->SetText(value);
}

void QuestShowPlayParts(GameManager& gm) {
  for (const Ref<GameObject>* part : {&gm.AllPlayerControls, &gm.NavigationInterface, &gm.HudCanvas, &gm.MapCanvas})
    Show(*part, true);
}

}  // namespace

// Caller is the transform the item falls from. A quest without a collectible is logged, and the
// sound, message and screen steps still run.
void GameManager::InstantiateQuestCollectible(Transform& Caller) {
  QuestData* quest = quest_play::QuestRecord(*this);
  if (!quest) return;
  if (const Template* item = quest->Collectible.get()) {
    // The offset is added in world axes, whichever way Caller faces: from (10, 2, 5) the item
    // lands at (14, 1, 5).
    CollectibleItem = GetEngine().Instantiate(*item, Caller.Position() + kQuestItemDrop, kIdentity).GetRef();
  } else {
    GetLog().Error("Quest: quest " + std::to_string(CurrentQuest + 1) + " has no collectible to drop");
  }
  QuestData::SetMusicVolume(0.0f);
  QuestVoice(*quest, quest->CollectibleClip);
  quest->DisableAllSounds();
  QuestRouteTo(CollectibleItem.Get());
  MapNavigationActive = true;
  Show(QuestKillBox, false);
  quest_play::ReShowInstruction(*this, quest->CollectibleMessage);
  quest_play::LogQuestEvent(*this, "PItem");
  // The voice starts 0.5 seconds after DisableAllSounds and the other sources return at 2.0, so
  // the line has 1.5 seconds to itself. A delay under 0.5 would lose the line, because
  // EnableAllSounds cancels a voice that is still waiting.
  Invoke(&GameManager::EnableSound, kQuestSoundBackDelay);
  InstantiateQuestCollectibleScreen();
}

// Passes true to MakeRigidBodyOnOff and leaves the matching false to EnableSound, so a caller must
// also schedule EnableSound, as both callers here do.
void GameManager::InstantiateQuestCollectibleScreen() {
  QuestShowPlayParts(*this);
  quest_play::FilmingCamerasOff(*this);
  quest_play::ClearPopUpButton(*this);
  MakeRigidBodyOnOff(true);
}

// With a current quest, EnableAllSounds sets the music volume again after raising every source;
// the first call decides it when there is no quest.
void GameManager::EnableSound() {
  QuestData::SetMusicVolume(quest_play::kQuestMusicVolume);
  if (QuestData* quest = CurrentQuestData.Get()) quest->EnableAllSounds();
  MakeRigidBodyOnOff(false);
}

// First half of the delivery: the message and voice line come now, the agent two seconds later.
// Without a quest record nothing is scheduled.
void GameManager::DeliveryQuest() {
  QuestData* quest = quest_play::QuestRecord(*this);
  if (!quest) return;
  QuestSetText(PopUpScreenText, quest->ReturnToAgentMessage);
  QuestData::SetMusicVolume(0.0f);
  QuestVoice(*quest, quest->deliveryQuestClipNow);
  quest->DisableAllSounds();
  Invoke(&GameManager::DeliverQuestNow, kQuestDeliverNowDelay);
}

void GameManager::DeliverQuestNow() {
  QuestData* quest = quest_play::QuestRecord(*this);
  if (!quest) return;
  InstantiateQuestCollectibleScreen();
  QuestData::SetMusicVolume(0.0f);
  QuestVoice(*quest, quest->deliveryQuestClip);
  quest->EnableAllSounds();
  Invoke(&GameManager::EnableSound, kQuestDeliverySoundDelay);
  QuestSetText(QuestCollectibleItemBoxText, quest->CollectibleItemName);
  Show(QuestCollectibleItemBox, true);
  // The agent is moved and given its CharacterNumber before SetActive, so it appears in the right
  // place with the right number. Without a delivery location it appears where it stands.
  if (GameObject* agent = QuestDeliveryObject.Get()) {
    if (Transform* at = quest->DeliveryQuestLocation.Get())
      agent->GetTransform().SetPositionAndRotation(at->Position(), at->Rotation());
    if (QuestEnding* ending = agent->GetComponent<QuestEnding>()) ending->CharacterNumber = quest->CharacterNumber;
    agent->SetActive(true);
    QuestRouteTo(agent);
  }
  quest_play::ReShowInstruction(*this, quest->ReturnToAgentMessage);
  quest_play::LogQuestEvent(*this, "Delivery");
  quest_play::ClearPopUpButton(*this);
  QuestShowPlayParts(*this);
  quest_play::FilmingCamerasOff(*this);
}

// Shows the reward but leaves CurrentQuest and OnQuest alone; DeactivateQuest changes them once
// the pop-up has had its ten seconds.
void GameManager::CompleteQuest() {
  if (SoundManager* sound = SoundManager::Instance.Get()) {
    sound->MissionAccomplished();
    Show(sound->BGM, false);
  }
  quest_play::ReShowInstruction(*this, "Quest Completed!");
  Show(AllPlayerControls, false);
  Show(QuestCompletePopup, true);
  Show(QuestKillBox, false);
  QuestKillCount = 0;
  if (mapPathCreator* route = mapPathCreator::Instance.Get()) route->HideLine();
  Show(WinningParticles, true);
  quest_play::LogQuestEvent(*this, "Complete");
  // CurrentQuest is still the finished quest here, so the first one, index 0, passes 1 and gets
  // the speed text.
  FlashPowerUpText(CurrentQuest + 1);
  // The form buttons come back for the form the player is in: another form's group would offer changes
  // from a form the player is not in.
  if (PlayerRobotMode) Show(RobotTransformationButtons, true);
  if (PlayerCarMode) Show(CarTransformationButtons, true);
  if (PlayerFlightMode) Show(FlyingCarTransformationButtons, true);
  if (PlayerHorseMode) Show(PantharTransformationButtons, true);
  Show(MapCanvas, false);
  if (QuestData* quest = CurrentQuestData.Get())
    if (GameObject* ship = quest->ShowSpaceShip.Get()) {
      ship->SetActive(true);
      if (Transform* first = ship->GetTransform().GetChild(0)) first->Owner().SetActive(true);
    }
  MakeRigidBodyOnOff(true);
  // A second completion of the same quest must not move the chain on twice.
  CancelInvoke(&GameManager::DeactivateQuest);
  // Completing again 4 seconds after the first time restarts the wait, so the chain moves on at 14
  // seconds, once.
  Invoke(&GameManager::DeactivateQuest, kQuestDeactivateDelay);
}

// Takes the quest number counted from one; numbers outside 1 to 5 keep the health text.
void GameManager::FlashPowerUpText(int _QuestTextNumber) {
  const char* text = "Robot Health Increaased";
  switch (_QuestTextNumber) {
    case 1: text = "Super Speed Upgraded!"; break;
    case 2: text = "Shooting Skills Upgraded!"; break;
    case 3: text = " Combat Skills Enhanced!"; break;
    case 4: text = "Driving Skills Increased!"; break;
    case 5: text = "Flying Skills Increased!"; break;
    default: break;
  }
  QuestSetText(PowerUpText, text);
  Show(PowerUpWindow, true);
}

void GameManager::DeactivateQuest() {
  GetLog().Info("DeactiveQuest()");
  // The chain moves on once per quest: only a quest that is still running can end.
  if (!OnQuest) {
    GetLog().Warning("Quest: no quest is running; the chain stays at " + std::to_string(CurrentQuest));
    return;
  }
  Show(QuestCompletePopup, false);
  Show(QuestInstructionBox, false);
  CallScreenFirstTimeActive = false;
  QuestSpawning = false;
  QuestKillCount = 0;
  WaveKillCount = 0;
  QuestSetText(CurrentQuestKillsText, "0");
  for (const Ref<GameObject>* part : {&AllPlayerControls, &MapCanvas, &AgentImage}) Show(*part, true);

  CallScreenTime = _CallScreenTimeDefault;
  // Held before CurrentQuestData is replaced below, because the call manager shows the finished
  // quest's description while the next call is awaited.
  QuestData* finished = CurrentQuestData.Get();
  CurrentQuest += 1;
  if (finished) QuestSetText(CallManagerText, finished->QuestDescriptionText);
  CallScreenTimeActive = true;
  // Makes the check at the top turn away a repeated call until a quest runs again.
  OnQuest = false;
  isCallDecline = false;
  if (GameObject* call = CallScreen.Get()) {
    // Relies on child order in the call screen: child 0 is shown and child 1 hidden, ready for the
    // next call.
    if (Transform* incoming = call->GetTransform().GetChild(0)) incoming->Owner().SetActive(true);
    if (Transform* talk = call->GetTransform().GetChild(1)) talk->Owner().SetActive(false);
  }
  if (Text* countdown = QuestIncomingTimeText.Get()) countdown->Owner().SetActive(true);
  // PlayCutSceneAgentLocation reads this stored index to find the quest's cutscene flag, so it
  // must keep step with CurrentQuest.
  GetEngine().Prefs().SetInt(PlayerPrefsKeys::kCurrentQuest, CurrentQuest);

  QuestContainer* list = QuestDataHolder.Get();
  // With a total of 5, finishing index 4 makes CurrentQuest 5 and the chain closes: the countdown
  // set up above is switched off and UseQuest cleared.
  if (CurrentQuest < TotalNumberOfQuests) {
    // The total is set apart from the list, so a list shorter than the total gives an empty
    // reference instead of a read past its end.
    CurrentQuestData = list && CurrentQuest < static_cast<int>(list->QuestDataContainer.size())
                           ? list->QuestDataContainer[static_cast<std::size_t>(CurrentQuest)]
                           : Ref<QuestData>();
    QuestSetText(QuestInstructionText, "");
    QuestSetText(QuestIncomingText, "New Quest Coming In");
    ShowIncomingQuestTime = true;
    Show(QuestInstructionBox, true);
  } else {
    ShowIncomingQuestTime = false;
    CallScreenTimeActive = false;
    Show(QuestInstructionBox, false);
    UseQuest = false;
  }
  // Lets PlayQuest start the next quest's fight; it does nothing while this flag is set.
  isQuestStartAtEnemyLocation = false;
  MakeRigidBodyOnOff(false);
}

// Only shows the passed screen, three seconds later; the chain and the saved quest are not
// touched.
void GameManager::EndQuest() { Invoke(&GameManager::WinQuest, kQuestPassedScreenDelay); }

void GameManager::WinQuest() { Show(PassedScreen, true); }

}  // namespace mc
