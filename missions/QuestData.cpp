// QuestData sound switching: the whole scene goes quiet for a quest voice line and comes back after it.
#include "missions/QuestData.h"

#include "core/GameManager.h"
#include "frontend/SoundManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/packages/VehicleController.h"
#include "platform/runtime/Engine.h"

namespace mc {

namespace {

constexpr float kQuestDataVoiceDelay = 0.5f;   // seconds from the pop-up sound to the voice line
constexpr float kQuestDataMusicVolume = 0.07f;  // the music under a quest, and every source during a form change
constexpr float kQuestDataEngineVolume = 0.4f;  // the car's engine when the scene's sound is back

// Hidden sources too, so that a source shown in the middle of a voice line stays as quiet as the rest.
void QuestDataSetEverySourceVolume(Engine& engine, float volume) {
  for (AudioSource* source : engine.FindAll<AudioSource>(true)) source->SetVolume(volume);
}

void QuestDataSetCarEngineVolume(float volume) {
  GameManager* gm = GameManager::Instance.Get();
  if (!gm || !gm->PlayerCarMode) return;
  if (GameObject* car = gm->CarPlayer.Get())
    if (VehicleController* controller = car->GetComponent<VehicleController>()) controller->maxEngineSoundVolume = volume;
}

// A source that is hidden or has no clip is skipped rather than refused with a log line.
void QuestDataPlaySource(AudioSource* source) {
  if (source && source->Clip() && source->IsActiveAndEnabled()) source->Play();
}

}  // namespace

void QuestData::SetMusicVolume(float volume) {
  SoundManager* sound = SoundManager::Instance.Get();
  GameObject* music = sound ? sound->BGM.Get() : nullptr;
  if (!music) return;
  for (AudioSource* source : music->GetComponentsInChildren<AudioSource>(true)) source->SetVolume(volume);
}

void QuestData::DisableAllSounds() {
  QuestDataSetEverySourceVolume(GetEngine(), 0.0f);
  if (GameManager* gm = GameManager::Instance.Get()) {
    if (AudioSource* popup = gm->PopUpSound.Get()) {
      popup->SetVolume(1.0f);
      QuestDataPlaySource(popup);
    }
  }
  QuestDataSetCarEngineVolume(0.0f);
  // A line switched again before its voice started restarts the wait.
  CancelInvoke(&QuestData::PlayQuestSound);
  Invoke(&QuestData::PlayQuestSound, kQuestDataVoiceDelay);
}

void QuestData::PlayQuestSound() {
  AudioSource* voice = QuestDialogsAudioSource.Get();
  if (!voice) return;
  voice->SetVolume(1.0f);
  QuestDataPlaySource(voice);
}

void QuestData::EnableAllSounds() {
  CancelInvoke(&QuestData::PlayQuestSound);
  QuestDataSetEverySourceVolume(GetEngine(), 1.0f);
  SetMusicVolume(kQuestDataMusicVolume);
  QuestDataSetCarEngineVolume(kQuestDataEngineVolume);
}

void QuestData::DisableAllSoundsDuringTransformation() {
  QuestDataSetEverySourceVolume(GetEngine(), 0.0f);
  if (GameManager* gm = GameManager::Instance.Get())
    for (const Ref<GameObject>* prompt : {&gm->QuestTransformationCTR, &gm->QuestTransformationFCTR})
      if (GameObject* o = prompt->Get())
        for (AudioSource* source : o->GetComponentsInChildren<AudioSource>(true)) source->SetVolume(1.0f);
  QuestDataSetCarEngineVolume(0.0f);
}

void QuestData::EnableAllSoundsDuringTransformation() {
  QuestDataSetEverySourceVolume(GetEngine(), kQuestDataMusicVolume);
  QuestDataSetCarEngineVolume(kQuestDataEngineVolume);
}

}  // namespace mc
