// GameManager quest play up to the fight: accepting the quest, the agent's and the enemies' cutscenes, the
// marker, the waves and switching the enemies on.
#include "core/GameManager.h"

#include <string>

#include "city/BossEnemyEffects.h"
#include "city/BossEnemyHealth.h"
#include "city/ChangeNpcTarget.h"
#include "city/CutMeshOnDeath.h"
#include "city/EnemyAIPre.h"
#include "city/EnemyHealth.h"
#include "city/EnemyHelicopterAI.h"
#include "city/NPC.h"
#include "city/mapPathCreator.h"
#include "core/GameManagerHelpers.h"
#include "core/PlayerPrefsKeys.h"
#include "missions/QuestData.h"
#include "missions/QuestPlayHelpers.h"
#include "missions/QuestStarter.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/packages/NpcBehaviour.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/Text.h"

namespace mc {

using namespace game_manager_detail;
namespace quest_play = quest_play_detail;
namespace keys = PlayerPrefsKeys;

namespace {

// Runs a quest from its acceptance to the moment the enemies fight. ActivateQuest either goes
// through the agent, whose optional cutscene leads to StartQuest and the placing of the enemies,
// or just sets out the marker. PlayQuest then opens the fight: QuestStartDelay plays the enemies'
// cutscene if there is one, QuestStartDelayAfterCutScene gives the controls back, and a timer
// calls ActivateEnemies. SpawnQuestEnemies fills EnemyOccupiedLocation and ActivateEnemies empties
// it from the front, so enemies must be placed before they are switched on. Whatever a cutscene
// hides is shown again by the method its timer calls.
constexpr float kQuestAgentCameraLock = 9.0f;    // seconds the flying car's camera holds on the agent
constexpr float kQuestMarkerCameraLock = 4.79f;  // and on the marker
constexpr float kQuestEnemiesOnDelay = 2.0f;     // seconds from the fight's start to the enemies' fighting
constexpr float kQuestStartNowDelay = 2.5f;
constexpr int kQuestEnemiesSwitchedOn = 4;       // placed enemies switched on when the fight starts

void QuestAimRoute(GameObject* target) {
  mapPathCreator* route = mapPathCreator::Instance.Get();
  if (route && target) route->SetTarget(target->GetTransform());
}

void QuestClearText(const Ref<Text>& text) {
  if (Text* t = text.Get()) t->SetText("");
}

// A missing object or spot leaves everything where it is.
void QuestPlaceAt(GameObject* object, const Ref<Transform>& at) {
  if (!object) return;
  if (Transform* spot = at.Get()) object->GetTransform().SetPositionAndRotation(spot->Position(), spot->Rotation());
}

// Element `index` of a quest's cutscene list; a list too short for the quest's index is a scene error.
GameObject* QuestCutScene(GameManager& gm, const std::vector<Ref<GameObject>>& list, int index, const char* what) {
  // A negative index, one past the end and an entry whose object is gone all end in the log line
  // and null. Index 2 in a list of 2 fails since 2 < 2 is false. Callers take null as no cutscene
  // and carry on with the quest.
  if (index >= 0 && index < static_cast<int>(list.size()))
    if (GameObject* cut = list[static_cast<std::size_t>(index)].Get()) return cut;
  gm.GetLog().Error("Quest: quest " + std::to_string(gm.CurrentQuest + 1) + " has no " + what + " cutscene " +
                    std::to_string(index) + " (the list holds " + std::to_string(list.size()) + ")");
  return nullptr;
}

// A component the object lacks is skipped, so one list of calls serves enemies built from
// different parts.
template <class C>
void QuestEnableIfPresent(GameObject& object) {
  if (C* c = object.GetComponent<C>()) c->SetEnabled(true);
}

// A kinematic body is not moved by forces. PlayQuest uses this to hold the flying car, and
// QuestStartDelayAfterCutScene lets it go.
void QuestSetBodyKinematic(GameManager& gm, bool kinematic) {
  if (GameObject* player = gm.ActivePlayer.Get())
    if (RigidBody* body = player->GetComponent<RigidBody>()) body->SetKinematic(kinematic);
}

// The camera that films the current form for the call screen.
GameObject* QuestFilmingCamera(GameManager& gm) {
  // The first mode that is set wins, in this order; with none set the caller gets null and changes
  // no camera.
  if (gm.PlayerRobotMode) return gm.RobotCam.Get();
  if (gm.PlayerFlightMode) return gm.FlyCam.Get();
  if (gm.PlayerCarMode) return gm.CarCam.Get();
  if (gm.PlayerHorseMode) return gm.animalCam.Get();
  return nullptr;
}

}  // namespace

// Both ways share the reset and the sound; UseAgentLocation then decides. The agent's way returns
// early and leaves the marker to StartQuest, after the agent's part is over.
void GameManager::ActivateQuest() {
  QuestData* quest = quest_play::QuestRecord(*this);
  if (!quest) return;
  // A new quest: nothing of an earlier one's fight carries over, so its first wave is the one switched on.
  QuestFightWon = false;
  QuestWavePlaced = 0;
  EnemyOccupiedLocation.clear();

  quest_play::FilmingCamerasOff(*this);
  QuestData::SetMusicVolume(quest_play::kQuestMusicVolume);
  // Drops a line left from earlier, and EnableAllSounds then cancels any voice still waiting to
  // start.
  if (AudioSource* voice = quest->QuestDialogsAudioSource.Get()) voice->SetClip(nullptr);
  quest->EnableAllSounds();
  Show(CallScreen, false);

  if (quest->UseAgentLocation) {
    Show(CallResumeButton, false);
    isCallDecline = false;
    MakeRigidBodyOnOff(false);
    InitializePreQuestData();
    QuestClearText(QuestIncomingText);
    QuestClearText(QuestIncomingTimeText);
    ShowIncomingQuestTime = false;
    quest_play::ReShowInstruction(*this, quest->QuestStartInstruction);
    Show(QuestInstructionBox, true);
    GameObject* agent = QuestStarterObject.Get();
    QuestAimRoute(agent);
    if (agent) RotateTowardEnemies(agent->GetTransform());
    MapNavigationActive = true;
    DisconnectStickyInput();
    Show(UserInterface, true);
    DisableControls(true);
    if (PlayerFlightMode) LockFlyingCarCamera(kQuestAgentCameraLock);
    Show(QuestStarterObject, true);
    // The agent starts the quest without its lines; its start leads into PlayCutSceneAgentLocation.
    if (QuestStarter* starter = agent ? agent->GetComponent<QuestStarter>() : nullptr)
      starter->withoutTriggerStartQuest();
    else
      PlayCutSceneAgentLocation();
    // Takes the target texture off the filming camera, so it stops drawing into that texture.
    if (GameObject* filming = QuestFilmingCamera(*this))
      if (Camera* camera = filming->GetComponent<Camera>()) camera->SetTargetTexture(nullptr);
    return;
  }

  // The way without the agent: the marker is set out at once, with no cutscene, and no enemies are
  // placed here.
  Show(UserInterface, true);
  DisableControls(true);
  QuestClearText(QuestIncomingText);
  QuestClearText(QuestIncomingTimeText);
  GameObject* marker = QuestObject.Get();
  QuestPlaceAt(marker, quest->QuestLocation);
  if (PlayerFlightMode) LockFlyingCarCamera(kQuestMarkerCameraLock);
  Show(QuestObject, true);
  quest_play::ReShowInstruction(*this, quest->QuestStartText);
  QuestAimRoute(marker);
}

// Plays the agent's cutscene at most once per quest, remembered in the preferences. Every path
// with a quest record reaches StartQuest: at once when the cutscene is off, already played or
// missing, otherwise through DelayForCutScene.
void GameManager::PlayCutSceneAgentLocation() {
  QuestData* quest = quest_play::QuestRecord(*this);
  if (!quest) return;
  PrefStore& prefs = GetEngine().Prefs();
  // The flag's key is built from the stored quest index, which DeactivateQuest writes, and not
  // from the CurrentQuest field.
  const std::string played = keys::IsCutScenePlayed(prefs.GetInt(keys::kCurrentQuest, 0));
  if (!quest->isShowAgentCutScene || prefs.GetInt(played, 0) != 0) {
    StartQuest();
    return;
  }
  GameObject* cut = QuestCutScene(*this, quest->CutSceneContainer, quest->CutSceneIndex, "agent");
  if (!cut) {
    StartQuest();
    return;
  }
  // Set when the cutscene starts, so one that is cut short does not play again. A missing cutscene
  // has already returned above and leaves the flag unset.
  prefs.SetInt(played, 1);
  cut->SetActive(true);
  quest_play::ShowCutSceneCoveredParts(*this, false);
  // DelayForCutScene shows the same three parts again; a part added to one list belongs in the
  // other too.
  for (const Ref<GameObject>* part : {&MapCanvas, &MiniMapSmallCanvas, &TrafficSystem}) Show(*part, false);
  quest_play::SetPlayerListeners(*this, false);
  isCutScenePlaying = true;
  quest_play::LogQuestEvent(*this, "ALCS");
  // The length is cutSceneTime, a different field from CutSceneTime, which differs only in its
  // first letter.
  Invoke(&GameManager::DelayForCutScene, quest->cutSceneTime);
}

// Undoes what PlayCutSceneAgentLocation hid and muted, then starts the quest.
void GameManager::DelayForCutScene() {
  quest_play::ShowCutSceneCoveredParts(*this, true);
  for (const Ref<GameObject>* part : {&MapCanvas, &MiniMapSmallCanvas, &TrafficSystem}) Show(*part, true);
  quest_play::SetPlayerListeners(*this, true);
  isCutScenePlaying = false;
  // The marker and enemies are set up while the cutscene object is still active; it is hidden just
  // below.
  StartQuest();
  if (QuestData* quest = quest_play::QuestRecord(*this)) {
    const auto& list = quest->CutSceneContainer;
    if (quest->CutSceneIndex >= 0 && quest->CutSceneIndex < static_cast<int>(list.size()))
      Show(list[static_cast<std::size_t>(quest->CutSceneIndex)], false);
  }
  quest_play::LogQuestEvent(*this, "ALCE");
}

// Sets out the marker as the way without the agent does, and also places the enemies.
void GameManager::StartQuest() {
  QuestData* quest = quest_play::QuestRecord(*this);
  if (!quest) return;
  GameObject* marker = QuestObject.Get();
  QuestPlaceAt(marker, quest->QuestLocation);
  if (PlayerFlightMode) LockFlyingCarCamera(kQuestMarkerCameraLock);
  Show(UserInterface, true);
  Show(QuestObject, true);
  quest_play::ReShowInstruction(*this, quest->QuestStartText);
  QuestAimRoute(marker);
  SpawnQuestEnemies();
  quest_play::LogQuestEvent(*this, "AL");
}

// Places either the boss or one wave taken from the pool. Running short of spawn points or enemies
// is logged and ends the wave early, keeping those already placed.
void GameManager::SpawnQuestEnemies() {
  QuestData* quest = quest_play::QuestRecord(*this);
  if (!quest) return;
  const std::string which = "Quest: quest " + std::to_string(CurrentQuest + 1);

  if (GameObject* boss = quest->SpecialBossQuest.Get()) {
    MapNavigationActive = false;
    const int spots = static_cast<int>(quest->EnemyLocations.size());
    // The count check keeps an empty list from being indexed.
    Transform* at = spots > 0 ? quest->EnemyLocations[static_cast<std::size_t>(GetRandom().Range(0, spots))].Get()
                              : nullptr;
    if (at)
      boss->GetTransform().SetPositionAndRotation(at->Position(), at->Rotation());
    else
      GetLog().Error(which + " has no spawn point for its boss; it shows where it stands");
    boss->SetActive(true);
    // A boss quest uses no pool enemies and leaves EnemyOccupiedLocation alone; ActivateEnemies
    // finds the boss through the quest record.
    return;
  }

  QuestWavePlaced = 0;
  bool turned = false;
  // k is also the spawn point's index, so each enemy needs its own point. A wave of 6 with 4
  // points places k = 0 to 3, then logs that point 4 is missing and the wave has 4 of 6.
  for (int k = 0; k < quest->EnemyWaveNumber; ++k) {
    Transform* spot = k < static_cast<int>(quest->EnemyLocations.size())
                          ? quest->EnemyLocations[static_cast<std::size_t>(k)].Get()
                          : nullptr;
    if (!spot) {
      GetLog().Error(which + " has no enemy spawn point " + std::to_string(k) + "; its wave has " +
                     std::to_string(QuestWavePlaced) + " of " + std::to_string(quest->EnemyWaveNumber));
      break;
    }
    GameObject* enemy = nullptr;
    // Entries leave the pool as they are taken, and those whose object is gone are dropped on the
    // way to a usable one.
    while (!enemy && !EnemyPool.empty()) {
      enemy = EnemyPool.front().Get();
      EnemyPool.erase(EnemyPool.begin());
    }
    if (!enemy) {
      GetLog().Error(which + ": the enemy pool is empty; its wave has " + std::to_string(QuestWavePlaced) +
                     " of " + std::to_string(quest->EnemyWaveNumber));
      break;
    }
    // Local values are copied, so the enemy lands on its spawn point only if both have parents
    // with matching transforms.
    enemy->GetTransform().SetLocalPosition(spot->LocalPosition());
    enemy->GetTransform().SetLocalRotation(spot->LocalRotation());
    enemy->SetActive(true);
    // Added in placing order, which is the order ActivateEnemies switches them on.
    EnemyOccupiedLocation.push_back(enemy->GetRef());
    ++QuestWavePlaced;
    if (!turned) {
      turned = true;
      if (Transform* look = quest->gansterLookAtPoint.Get()) RotateTowardEnemies(*look);
    }
  }

  if (GameObject* player = ActivePlayer.Get()) {
    Transform& t = player->GetTransform();
    // Keeps the heading and removes pitch and roll, so the player stands upright: angles of (10,
    // 90, 5) become (0, 90, 0).
    t.SetRotation(Euler(0.0f, t.EulerAngles().y, 0.0f));
  }
  Show(quest->ShowSpaceShip, true);
}

// Opens the fight once per quest: the flag set at the end blocks later calls until DeactivateQuest
// clears it. Controls and interface stay off until QuestStartDelayAfterCutScene.
void GameManager::PlayQuest() {
  if (!isQuestStartAtEnemyLocation) {
    Show(UserInterface, false);
    DisableAllAxis();
    DisableControls(false);
    if (PlayerFlightMode) {
      NotRotate = true;
      QuestSetBodyKinematic(*this, true);
    }
    // The matching false comes from QuestStartDelayAfterCutScene, again for the car only.
    if (PlayerCarMode) MakeRigidBodyOnOff(true);
    QuestStartDelay();
  }
  isQuestStartAtEnemyLocation = true;
}

// Adds no wait of its own: without a usable cutscene the next step runs immediately, otherwise
// after GanstersCutSceneTime.
void GameManager::QuestStartDelay() {
  QuestData* quest = quest_play::QuestRecord(*this);
  if (!quest) return;
  if (quest->GanstersCutSceneContainer.empty() || !quest->isShowGansterCutScene) {
    QuestStartDelayAfterCutScene();
    return;
  }
  // The same CutSceneIndex picks from the agent's list and from this one, so content has to keep
  // both lists in step.
  GameObject* cut = QuestCutScene(*this, quest->GanstersCutSceneContainer, quest->CutSceneIndex, "enemies'");
  if (!cut) {
    QuestStartDelayAfterCutScene();
    return;
  }
  quest_play::ShowCutSceneCoveredParts(*this, false);
  Show(MapCanvas, false);
  Show(MiniMapSmallCanvas, false);
  cut->SetActive(true);
  isCutScenePlaying = true;
  quest_play::SetPlayerListeners(*this, false);
  Invoke(&GameManager::QuestStartDelayAfterCutScene, quest->GanstersCutSceneTime);
  quest_play::LogQuestEvent(*this, "GLCS");
}

// Reached directly or from the cutscene's timer, so it must work whether or not a cutscene ran. It
// ends the cutscene, frees the player and leaves the enemies' start to a timer.
void GameManager::QuestStartDelayAfterCutScene() {
  QuestData* quest = quest_play::QuestRecord(*this);
  if (!quest) return;
  const auto& cuts = quest->GanstersCutSceneContainer;
  // Tests that the list has entries, not that a cutscene played, so this part also runs when
  // isShowGansterCutScene is off.
  if (!cuts.empty()) {
    if (quest->CutSceneIndex >= 0 && quest->CutSceneIndex < static_cast<int>(cuts.size()))
      Show(cuts[static_cast<std::size_t>(quest->CutSceneIndex)], false);
    quest_play::ShowCutSceneCoveredParts(*this, true);
    isCutScenePlaying = false;
    quest_play::SetPlayerListeners(*this, true);
  }
  if (PlayerCarMode) MakeRigidBodyOnOff(false);
  if (PlayerFlightMode) QuestSetBodyKinematic(*this, false);
  for (const Ref<GameObject>* part : {&MapCanvas, &MiniMapSmallCanvas, &UserInterface}) Show(*part, true);
  DisableControls(true);
  quest_play::ReShowInstruction(*this, quest->QuestReachMessage);
  QuestSpawning = true;
  // The target shown is NumberOfEnemies, the quest's count, not EnemyWaveNumber, which sizes a
  // single wave.
  if (Text* most = MaximumQuestKillsText.Get()) most->SetText(std::to_string(quest->NumberOfEnemies));
  // A boss quest gets a route to the boss in place of the kill counter.
  if (GameObject* boss = quest->SpecialBossQuest.Get())
    QuestAimRoute(boss);
  else
    Show(QuestKillBox, true);
  quest->EnableAllSounds();
  for (const Ref<GameObject>* part : {&AllPlayerControls, &NavigationInterface, &HudCanvas, &MapCanvas})
    Show(*part, true);
  quest_play::FilmingCamerasOff(*this);
  // The player already has the controls during these two seconds, before the enemies start to
  // fight.
  Invoke(&GameManager::ActivateEnemies, kQuestEnemiesOnDelay);
  quest_play::ClearPopUpButton(*this);
  Invoke(&GameManager::EnablecarControlsrigidbody, kQuestEnemiesOnDelay);
  quest_play::LogQuestEvent(*this, "GLCE");
  quest_play::LogQuestEvent(*this, "GL");
}

// Switches on the components that make the boss or the placed enemies fight. Enemies come off the
// front of the queue, four at most: with 6 placed, the first 4 are switched on and 2 stay queued.
void GameManager::ActivateEnemies() {
  QuestData* quest = quest_play::QuestRecord(*this);
  if (!quest) return;
  if (GameObject* boss = quest->SpecialBossQuest.Get()) {
    QuestEnableIfPresent<NavMeshAgent>(*boss);
    QuestEnableIfPresent<NpcBehaviour>(*boss);
    QuestEnableIfPresent<NPC>(*boss);
    QuestEnableIfPresent<CutMeshOnDeath>(*boss);
    QuestEnableIfPresent<ChangeNpcTarget>(*boss);
    QuestEnableIfPresent<EnemyHealth>(*boss);
    QuestEnableIfPresent<BossEnemyEffects>(*boss);
    QuestEnableIfPresent<BossEnemyHealth>(*boss);
    QuestEnableIfPresent<EnemyHelicopterAI>(*boss);
  } else {
    for (int i = 0; i < kQuestEnemiesSwitchedOn && !EnemyOccupiedLocation.empty(); ++i) {
      GameObject* enemy = EnemyOccupiedLocation.front().Get();
      EnemyOccupiedLocation.erase(EnemyOccupiedLocation.begin());
      // An entry whose object is gone has already left the queue and counts as one of the four.
      if (!enemy) continue;
      QuestEnableIfPresent<NavMeshAgent>(*enemy);
      QuestEnableIfPresent<EnemyAIPre>(*enemy);
      QuestEnableIfPresent<EnemyHealth>(*enemy);
      if (Animator* animator = enemy->GetComponent<Animator>()) animator->Play("Shooting");
    }
  }
  // Ends the route for both kinds of fight, including the one QuestStartDelayAfterCutScene drew to
  // the boss.
  if (mapPathCreator* route = mapPathCreator::Instance.Get()) route->HideLine();
}

void GameManager::EnablecarControlsrigidbody() { MakeRigidBodyOnOff(false); }

// Hides both transformation prompts whichever value is passed; only the stored flag depends on it.
void GameManager::checkButtonPressed(bool active) {
  isButtonPressed = active;
  Show(QuestTransformationFCTR, false);
  Show(QuestTransformationCTR, false);
}

// Starts the fight through a 2.5 second timer without testing or setting the flag PlayQuest uses,
// so repeated calls are not held back here.
void GameManager::StartQuestNow() {
  QuestSetBodyKinematic(*this, false);
  Invoke(&GameManager::QuestStartDelay, kQuestStartNowDelay);
  for (const Ref<GameObject>* filming : {&FlyCam, &CarCam, &animalCam}) Show(*filming, false);
  // Enables the Camera component and not its object, so a camera whose object is hidden stays
  // hidden.
  for (const Ref<GameObject>* camera : {&FlyingCamera, &CarCamera, &HorseCam})
    if (GameObject* o = camera->Get())
      if (Camera* c = o->GetComponent<Camera>()) c->SetEnabled(true);
}

}  // namespace mc
