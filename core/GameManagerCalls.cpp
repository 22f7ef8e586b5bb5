// GameManager phone calls: the two countdowns to the next quest offer, the call screen with its live
// picture of the player, answering and declining, and placing the agent who hands the quest out.
#include "core/GameManager.h"

#include <cmath>

#include "core/GameManagerHelpers.h"
#include "core/GameUI.h"
#include "core/PlayerPrefsKeys.h"
#include "frontend/SoundManager.h"
#include "missions/QuestData.h"
#include "missions/QuestStarter.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/Text.h"

namespace mc {

namespace keys = PlayerPrefsKeys;
using namespace game_manager_detail;

namespace {

// Seconds DeclineCall puts on CallScreenTime before the call rings again; after a ring,
// CheckCallTime goes back to _CallScreenTimeDefault.
constexpr float kCallsDeclinedSeconds = 60.0f;

void CallsSetText(const Ref<Text>& text, const std::string& value) {
  if (Text* t = text.Get()) t->SetText(value);
}

void CallsShowText(const Ref<Text>& text, bool shown) {
  if (Text* t = text.Get()) t->Owner().SetActive(shown);
}

// The camera component of a form's camera rig (on the rig or below it).
void CallsEnableCamera(const Ref<GameObject>& rig, bool enabled) {
  if (GameObject* o = rig.Get())
    if (Camera* camera = o->GetComponentInChildren<Camera>(true)) camera->SetEnabled(enabled);
}

// Event names count quests from one: CurrentQuest 0 with "CS" logs "Quest1CS".
void CallsLogQuestEvent(int current_quest, const char* what) {
  LogAnalytics("Quest" + std::to_string(current_quest + 1) + what);
}

// One of the call screen's pages: 0 the incoming call, 1 the conversation.
void CallsShowPage(const Ref<GameObject>& screen, int page, bool shown) {
  // Pages are found by child order under the call screen, so reordering those children in the
  // scene swaps what the calls show.
  GameObject* o = screen.Get();
  Transform* child = o ? o->GetTransform().GetChild(page) : nullptr;
  if (child) child->Owner().SetActive(shown);
}

}  // namespace

int GameManager::CallCountdownSeconds(float seconds) {
  // The default rounding mode sends halves to the even neighbour, so 2.5 shows 2 and 3.5 shows 4.
  return static_cast<int>(std::nearbyint(static_cast<double>(seconds)));
}

// Turns the CurrentQuest index into CurrentQuestData. It only ever clears UseQuest, and a cleared
// UseQuest stops both countdowns, so CurrentQuest must hold its value before this runs.
void GameManager::SelectQuestData() {
  QuestContainer* holder = QuestDataHolder.Get();
  TotalNumberOfQuests = holder ? static_cast<int>(holder->QuestDataContainer.size()) : 0;
  if (TotalNumberOfQuests == 0) {
    CurrentQuestData.Reset();
    UseQuest = false;
    GetLog().Info("GameManager: the scene holds no quest records; no calls come in this scene");
    return;
  }
  // With 5 records the valid indexes are 0 to 4; a stored 5 restarts at 0.
  if (CurrentQuest < 0 || CurrentQuest >= TotalNumberOfQuests) {
    // A damaged or hand-edited store starts the chain again, as the finished chain does.
    GetLog().Warning("GameManager: CurrentQuest " + std::to_string(CurrentQuest) + " is outside the " +
                     std::to_string(TotalNumberOfQuests) + " quests of the scene; starting the chain again at 0");
    CurrentQuest = 0;
    // A test run corrects only the value in memory and leaves the player's stored progress alone.
    if (!testQuest) GetEngine().Prefs().SetInt(keys::kCurrentQuest, 0);
  }
  CurrentQuestData = holder->QuestDataContainer[static_cast<std::size_t>(CurrentQuest)];
  // The list can have an entry at this index that refers to nothing, so the size check above is
  // not enough.
  if (!CurrentQuestData) {
    UseQuest = false;
    GetLog().Error("GameManager: quest record " + std::to_string(CurrentQuest) + " is missing; no calls come");
  }
}

bool GameManager::CallIntroDone() const { return GetEngine().Prefs().GetInt(keys::kGamePlayFirstRun, 0) == 1; }

// Counts down to the very first call and rewrites the quest texts on each frame it runs. A time
// stop freezes the number but the texts stay up. From 0.5 seconds down the display already reads
// 0, while the call rings only once the value drops below zero.
void GameManager::CheckCallFirstTime() {
  if (Dead || !CallIntroDone() || !UseQuest || !CallScreenFirstTimeActive) return;
  if (!IsTimeStop) CallScreenTimeFirstTime -= GetTime().DeltaTime();
  CallsSetText(QuestIncomingTimeText, std::to_string(CallCountdownSeconds(CallScreenTimeFirstTime)));
  CallsSetText(QuestInstructionText, "");
  CallsSetText(QuestIncomingText, "New Quest Coming In");
  if (CallScreenTimeFirstTime < 0.0f && !Dead) {
    // Cleared as the call rings, so it rings once and CheckCallTime can take over from the next
    // frame.
    CallScreenFirstTimeActive = false;
    InitateCallScreen();
  }
}

// Countdown for the calls after the first. It stands still while the first call is pending or a
// quest is on, so the two countdowns never run together.
void GameManager::CheckCallTime() {
  if (!UseQuest || Dead || CallScreenFirstTimeActive || OnQuest) return;
  if (ShowIncomingQuestTime && CallScreenTimeActive)
    CallsSetText(QuestIncomingTimeText, std::to_string(CallCountdownSeconds(CallScreenTime)));
  // Reapplied every frame: without a declined call the number shows and the resume button is
  // hidden. After a decline the number is hidden and the button DeclineCall showed is left up.
  if (!isCallDecline) {
    CallsShowText(QuestIncomingTimeText, true);
    Show(CallResumeButton, false);
  } else {
    CallsShowText(QuestIncomingTimeText, false);
  }
  if (!CallScreenTimeActive) return;
  if (!IsTimeStop) CallScreenTime -= GetTime().DeltaTime();
  if (CallScreenTime < 0.0f) {
    InitateCallScreen();
    // The countdown rings once, then stays off until CallScreenTimeActive is set again; the time
    // is refilled here so that the next one starts full.
    CallScreenTimeActive = false;
    CallScreenTime = _CallScreenTimeDefault;
  }
}

// Rings the call: hides the normal interface and switches on the second camera of the current
// form. The form flags are tested in order, so only the first one set counts. DeclineCall takes
// the same branches to switch back.
void GameManager::InitateCallScreen() {
  Show(UserInterface, false);
  // The argument is passed on as the visibility, so false hides the current form's control panel
  // and true shows it.
  DisableControls(false);
  Show(CallResumeButton, false);
  Show(CallScreen, true);
  // Every call rings on the incoming page, also after an answered one left the conversation page up.
  CallsShowPage(CallScreen, 0, true);
  CallsShowPage(CallScreen, 1, false);
  if (PlayerRobotMode) {
    Show(RobotCam, true);
  } else if (PlayerCarMode) {
    Show(CarCam, true);
    CallsEnableCamera(CarCamera, false);
  } else if (PlayerHorseMode) {
    Show(animalCam, true);
    CallsEnableCamera(HorseCam, false);
  } else if (PlayerFlightMode) {
    Show(FlyCam, true);
    CallsEnableCamera(FlyingCamera, false);
  }
  MakeRigidBodyOnOff(true);
  CallsLogQuestEvent(CurrentQuest, "CS");
}

// Answers the call: opens the conversation page, films the player into the call picture and hands
// the quest to the agent.
void GameManager::NextCallScreen() {
  QuestData* quest = CurrentQuestData.Get();
  if (!quest) {
    GetLog().Error("GameManager: a call was answered without a quest record");
    return;
  }
  Show(quest->ContinueButton, false);
  CallsSetText(CallManagerText, quest->Dialogs.empty() ? std::string() : quest->Dialogs.front());

  QuestData::SetMusicVolume(0.0f);
  if (AudioSource* voice = quest->QuestDialogsAudioSource.Get())
    voice->SetClip(quest->DialogsClips.empty() ? nullptr : quest->DialogsClips.front());
  quest->DisableAllSounds();

  // Drops a reveal still pending from an earlier answer, which would otherwise show the button
  // before this quest's own delay is over.
  CancelInvoke(&GameManager::EnableButton);
  Invoke(&GameManager::EnableButton, quest->Delay_ContinueButton);
  CallsShowPage(CallScreen, 1, true);
  CallsShowPage(CallScreen, 0, false);
  CallsLogQuestEvent(CurrentQuest, "CE");
  // From here CheckCallTime returns early, so no further call can ring over this quest.
  OnQuest = true;

  // With no form flag set, the choice falls through to animalCam.
  const Ref<GameObject>& filming = PlayerRobotMode    ? RobotCam
                                   : PlayerFlightMode ? FlyCam
                                   : PlayerCarMode    ? CarCam
                                                      : animalCam;
  if (GameObject* o = filming.Get())
    if (Camera* camera = o->GetComponentInChildren<Camera>(true)) camera->SetTargetTexture(playerViewInQuest);

  // The agent is placed and given this quest's dialogs before it is shown and told to speak; the
  // other way round it would start with what it held before.
  InitializePreQuestData();
  Show(QuestStarterObject, true);
  if (GameObject* agent = QuestStarterObject.Get())
    if (QuestStarter* starter = agent->GetComponent<QuestStarter>()) starter->withoutTriggerStartDialoug();
}

void GameManager::DeclineCall() {
  if (PlayerRobotMode) {
    Show(RobotCam, false);
    CallsEnableCamera(RobotCamera, true);
  } else if (PlayerCarMode) {
    Show(CarCam, false);
    CallsEnableCamera(CarCamera, true);
  } else if (PlayerHorseMode) {
    Show(animalCam, false);
    CallsEnableCamera(HorseCam, true);
  } else if (PlayerFlightMode) {
    Show(FlyCam, false);
    CallsEnableCamera(FlyingCamera, true);
  }
  Show(CallResumeButton, true);
  // Restarts the countdown, so a declined call rings again after 60 seconds unless
  // callResumeMathod brings it back sooner.
  CallScreenTimeActive = true;
  Show(CallScreen, false);
  Show(UserInterface, true);
  DisableControls(true);
  if (GameUI* ui = GameUI::Instance.Get()) ui->ShowBigMap(false);
  // Hidden and shown again so that its entry animation plays once more.
  CallsShowText(QuestInstructionText, false);
  CallsSetText(QuestInstructionText, " Play Available Mission!");
  CallsShowText(QuestInstructionText, true);
  Show(QuestInstructionBox, true);
  ShowInteractableTutorialBox(7);
  CallsSetText(QuestIncomingText, "");
  CallScreenTime = kCallsDeclinedSeconds;
  isCallDecline = true;
  if (PlayerCarMode) MakeRigidBodyOnOff(false);
  CallsLogQuestEvent(CurrentQuest, "CancelCall");
}

void GameManager::callResumeMathod() {
  Show(CallResumeButton, false);
  // Stops the declined call's countdown, which would otherwise ring again over the resumed call.
  CallScreenTimeActive = false;
  InitateCallScreen();
  isCallDecline = false;
}

// Runs after the delay set in NextCallScreen and looks the record up only then, so it acts on
// whichever quest is current at that moment.
void GameManager::EnableButton() {
  if (QuestData* quest = CurrentQuestData.Get()) Show(quest->ContinueButton, true);
}

// Readies the agent for the current quest. The effects volume is raised even when the record or
// the agent is missing; the rest is then skipped.
void GameManager::InitializePreQuestData() {
  if (SoundManager* sound = SoundManager::Instance.Get())
    if (AudioSource* effects = sound->AudioPlayer.Get()) effects->SetVolume(1.0f);
  QuestData* quest = CurrentQuestData.Get();
  GameObject* agent = QuestStarterObject.Get();
  if (!quest || !agent) return;
  // Without a position in the record the agent stays where it stands.
  if (Transform* at = quest->QuestStarterPosition.Get())
    agent->GetTransform().SetPositionAndRotation(at->Position(), at->Rotation());
  TurningTransform = Ref<Transform>(&agent->GetTransform(), agent->Life());
  if (QuestStarter* starter = agent->GetComponent<QuestStarter>()) {
    starter->NumberOfDialogs = quest->NumberOfDialogs;
    starter->Dialogs = quest->Dialogs;
    starter->QuestLocation = quest->QuestLocation;
    starter->CharacterNumber = quest->CharacterNumber;
  }
  CallsSetText(QuestVideoTextField, quest->QuestVideoText);
}

// Only closes the offer window and brings the controls back; the quest is not started here.
void GameManager::AcceptQuest() {
  Show(QuestWindow, false);
  Show(AllControls, true);
}

void GameManager::DeclineQuest() { Show(QuestWindow, false); }

void GameManager::UpdateCallTrace() {
  // The countdown that would ring: the first call's, or the next call's (the declined call's included).
  const bool first = CallScreenFirstTimeActive && CallIntroDone();
  const bool next = !CallScreenFirstTimeActive && CallScreenTimeActive && !OnQuest;
  const bool traced = !TutorialActive && !Dead && UseQuest && (first || next);
  // Registers or unregisters only when the state flips, so calling this repeatedly costs little.
  if (traced == call_traced_) return;
  call_traced_ = traced;
  StateRegistry& state = GetEngine().State();
  if (!traced) {
    state.Unregister("call");
    return;
  }
  state.Register(
      "call",
      [this] {
        // Chosen at each read, so moving from the first call's countdown to the next needs no new
        // registration.
        const float left = CallScreenFirstTimeActive ? CallScreenTimeFirstTime : CallScreenTime;
        return StateValue(static_cast<double>(CallCountdownSeconds(left)));
      },
      Life());
}

}  // namespace mc
