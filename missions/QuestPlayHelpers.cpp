// The quest-play helpers shared by the GameManagerQuest*.cpp sources.
#include "missions/QuestPlayHelpers.h"

#include "core/GameManagerHelpers.h"
#include "frontend/SoundManager.h"
#include "missions/QuestData.h"
#include "platform/audio/AudioListenerComponent.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace mc::quest_play_detail {

using game_manager_detail::Show;

// Gives the quest-play code its common operations on the GameManager: finding the running quest's
// record, naming its analytics events, and switching cameras, listeners and interface parts. The
// functions keep no state of their own, but QuestRecord stores the record it selects in
// CurrentQuestData. From then on that record wins over CurrentQuest, so code that moves to another
// quest has to replace or clear it before the list is consulted again.
QuestData* QuestRecord(GameManager& gm) {
  if (QuestData* data = gm.CurrentQuestData.Get()) return data;
  QuestContainer* list = gm.QuestDataHolder.Get();
  // With three records, numbers 0 to 2 are valid. An entry whose reference is empty falls through
  // to the error below, just like a number out of range.
  if (list && gm.CurrentQuest >= 0 && gm.CurrentQuest < static_cast<int>(list->QuestDataContainer.size())) {
    gm.CurrentQuestData = list->QuestDataContainer[static_cast<std::size_t>(gm.CurrentQuest)];
    if (QuestData* data = gm.CurrentQuestData.Get()) return data;
  }
  gm.GetLog().Error("Quest: no quest record for CurrentQuest " + std::to_string(gm.CurrentQuest));
  return nullptr;
}

std::string QuestEventName(const GameManager& gm, const std::string& suffix) {
  // For example, CurrentQuest 2 with the suffix "ALCS" gives "Quest3ALCS".
  return "Quest" + std::to_string(gm.CurrentQuest + 1) + suffix;
}

void LogQuestEvent(const GameManager& gm, const std::string& suffix) {
  game_manager_detail::LogAnalytics(QuestEventName(gm, suffix));
}

void ReShowInstruction(GameManager& gm, const std::string& text) {
  Text* instruction = gm.QuestInstructionText.Get();
  if (!instruction) return;
  instruction->Owner().SetActive(false);
  instruction->SetText(text);
  instruction->Owner().SetActive(true);
}

namespace {

// Switches only the Camera component. The object stays as active as it was, and so do its other
// components.
void QuestCameraPicture(const Ref<GameObject>& camera, bool enabled) {
  if (GameObject* o = camera.Get())
    if (Camera* c = o->GetComponent<Camera>()) c->SetEnabled(enabled);
}

void QuestListener(const Ref<GameObject>& camera, bool enabled) {
  if (GameObject* o = camera.Get())
    if (AudioListenerComponent* listener = o->GetComponent<AudioListenerComponent>()) listener->SetEnabled(enabled);
}

}  // namespace

// The two groups are treated differently: filming cameras are hidden as whole objects, while form
// cameras only have their Camera component enabled. A form camera whose object is inactive
// therefore stays inactive.
void FilmingCamerasOff(GameManager& gm) {
  for (const Ref<GameObject>* filming : {&gm.CarCam, &gm.FlyCam, &gm.RobotCam, &gm.animalCam}) Show(*filming, false);
  for (const Ref<GameObject>* camera : {&gm.CarCamera, &gm.FlyingCamera, &gm.RobotCamera, &gm.HorseCam})
    QuestCameraPicture(*camera, true);
}

void SetPlayerListeners(GameManager& gm, bool enabled) {
  for (const Ref<GameObject>* camera : {&gm.PlayerCamera, &gm.NewCarCamera, &gm.FlyingCamera})
    QuestListener(*camera, enabled);
}

void ShowCutSceneCoveredParts(GameManager& gm, bool shown) {
  for (const Ref<GameObject>* part : {&gm.AllPlayerControls, &gm.NavigationInterface, &gm.HudCanvas,
                                      &gm.IndicatorCanvas})
    Show(*part, shown);
}

void ClearPopUpButton(GameManager& gm) {
  // A caller that adds its own handler has to do so after this call, or the handler is dropped
  // with the rest.
  if (Button* button = gm.PopUpScreenButton.Get()) button->OnClick.Clear();
}

void PlayQuestPickupSound() {
  if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlayPickupSound();
}

}  // namespace mc::quest_play_detail
