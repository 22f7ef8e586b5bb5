// QuestManager: the pick-up sequence and the quest analytics.
#include "missions/QuestManager.h"

#include "city/EnemiesSpawnScript.h"
#include "core/GameManager.h"
#include "core/GameManagerHelpers.h"
#include "missions/QuestData.h"
#include "platform/audio/AudioListenerComponent.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Transform.h"

namespace mc {

using namespace game_manager_detail;

namespace {

// Plays the pick-up of a call as a timed sequence. PickCall starts AfterCallPick, which hides the
// interface and silences the listeners for the quest's cutSceneTime, then brings part of it back
// and places the quest marker, and after kMarkerWait restores the maps, the sounds and the droids.
// The stages work on the parts of the shared GameManager, so the interface hidden in the first
// stage relies on the later ones to come back.
void QuestManagerListeners(GameManager& gm, bool enabled) {
  for (const Ref<GameObject>* camera : {&gm.PlayerCamera, &gm.NewCarCamera, &gm.FlyingCamera})
    if (GameObject* o = camera->Get())
      for (AudioListenerComponent* listener : o->GetComponentsInChildren<AudioListenerComponent>(true))
        listener->SetEnabled(enabled);
}

// An index out of range and an empty entry both give null, so the caller treats them alike as a
// missing cutscene.
GameObject* QuestManagerCutScene(const QuestData& quest) {
  const int index = quest.CutSceneIndex;
  if (index < 0 || index >= static_cast<int>(quest.CutSceneContainer.size())) return nullptr;
  return quest.CutSceneContainer[static_cast<std::size_t>(index)].Get();
}

}  // namespace

void QuestManager::OnCreate() { Instance = RefTo(this); }

void QuestManager::OnDestroy() {
  // A manager destroyed after a newer one has registered must leave the newer reference alone.
  if (Instance.Get() == this) Instance.Reset();
}

void QuestManager::PickCall() {
  // Without this stop, a second call would leave two sequences hiding and showing the same parts
  // at different times.
  StopSequence(after_pick_);
  after_pick_ = StartSequence(AfterCallPick());
}

void QuestManager::LogQuestEvent(const std::string& CurrentString) {
  GameManager* gm = GameManager::Instance.Get();
  // CurrentQuest counts from 0, so quest 0 with "ALCS" is logged as "Quest1ALCS". Without a
  // manager the number is 1 too.
  const int number = (gm ? gm->CurrentQuest : 0) + 1;
  LogAnalytics("Quest" + std::to_string(number) + CurrentString);
}

void QuestManager::enableDisablePLayerMirrorCamera(bool val) {
  GameManager* gm = GameManager::Instance.Get();
  if (!gm) return;
  // The modes are tested in order, robot first; the flying camera is the fallback when none of the
  // three flags is set.
  if (gm->PlayerRobotMode) Show(gm->RobotCam, val);
  else if (gm->PlayerCarMode) Show(gm->CarCam, val);
  else if (gm->PlayerHorseMode) Show(gm->animalCam, val);
  else Show(gm->FlyCam, val);
}

Sequence QuestManager::AfterCallPick() {
  GameManager* gm = GameManager::Instance.Get();
  QuestData* quest = gm ? gm->CurrentQuestData.Get() : nullptr;
  if (!gm || !quest) {
    GetLog().Warning("QuestManager: no quest to pick up");
    co_return;
  }
  GameObject* cutscene = quest->isShowAgentCutScene ? QuestManagerCutScene(*quest) : nullptr;
  // A missing cutscene is logged but does not end the sequence: the wait, the hand-back and the
  // marker still follow.
  if (quest->isShowAgentCutScene && !cutscene)
    GetLog().Error("QuestManager: quest " + std::to_string(gm->CurrentQuest + 1) + " has no agent cutscene " +
                   std::to_string(quest->CutSceneIndex));
  if (cutscene) cutscene->SetActive(true);
  if (gm->PlayerRobotMode) Show(gm->RobotCam, false);
  else if (gm->PlayerCarMode) Show(gm->CarCam, false);
  else Show(gm->FlyCam, false);
  for (const Ref<GameObject>* part : {&gm->AllPlayerControls, &gm->NavigationInterface, &gm->HudCanvas, &gm->MapCanvas,
                                      &gm->MiniMapSmallCanvas, &gm->IndicatorCanvas, &gm->TrafficSystem})
    Show(*part, false);
  QuestManagerListeners(*gm, false);
  gm->isCutScenePlaying = true;
  LogQuestEvent("ALCS");
  co_await Wait(quest->cutSceneTime);

  // MapCanvas and MiniMapSmallCanvas are left out here and return only after the marker wait. With
  // a cutSceneTime of 5 the controls are hidden for 5 seconds, the two maps for 5 + 11 = 16.
  for (const Ref<GameObject>* part :
       {&gm->AllPlayerControls, &gm->NavigationInterface, &gm->HudCanvas, &gm->IndicatorCanvas, &gm->TrafficSystem})
    Show(*part, true);
  QuestManagerListeners(*gm, true);
  gm->isCutScenePlaying = false;
  if (cutscene) cutscene->SetActive(false);
  LogQuestEvent("ALCE");
  if (GameObject* marker = gm->QuestObject.Get()) {
    // The marker is moved before it is activated, so it appears in its place. Without a location
    // it shows where it last stood.
    if (Transform* location = quest->QuestLocation.Get())
      marker->GetTransform().SetPositionAndRotation(location->Position(), location->Rotation());
    marker->SetActive(true);
  }
  co_await Wait(kMarkerWait);

  quest->EnableAllSounds();
  for (const Ref<GameObject>* part :
       {&gm->AllPlayerControls, &gm->NavigationInterface, &gm->HudCanvas, &gm->MapCanvas, &gm->MiniMapSmallCanvas})
    Show(*part, true);
  if (EnemiesSpawnScript* spawner = EnemiesSpawnScript::Instance.Get()) spawner->EnableDisableDroid(true);
}

}  // namespace mc
