// QuestData sound switching: the whole scene goes quiet for a quest voice line and comes back after it.
#include "missions/QuestData.h"

#include "core/GameManager.h"
#include "frontend/SoundManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/packages/VehicleController.h"
#include "platform/runtime/Engine.h"

namespace mc {

namespace {

constexpr float kQuestVoiceDelay = 0.5f;   // seconds from the pop-up sound to the voice line
constexpr float kQuestMusicVolume = 0.07f;  // the music under a quest, and every source during a form change
constexpr float kQuestEngineVolume = 0.4f;  // the car's engine when the scene's sound is back

// Hidden sources too, so that a source shown in the middle of a voice line stays as quiet as the rest.
void QuestSetEverySourceVolume(Engine& engine, float volume) {
  for (AudioSource* source : engine.FindAll<AudioSource>(true)) source->SetVolume(volume);
}

void QuestSetCarEngineVolume(float volume) {
  GameManager* gm = GameManager::Instance.Get();
  if (!gm || !gm->PlayerCarMode) return;
  if (GameObject* car = gm->CarPlayer.Get())
    if (VehicleController* controller = car->GetComponent<VehicleController>()) controller->maxEngineSoundVolume = volume;
}

void QuestSetMusicVolume(float volume) {
  SoundManager* sound = SoundManager::Instance.Get();
  GameObject* music = sound ? sound->BGM.Get() : nullptr;
  if (!music) return;
  for (AudioSource* source : music->GetComponentsInChildren<AudioSource>(true)) source->SetVolume(volume);
}

// A source that is hidden or has no clip is skipped rather than refused with a log line.
void QuestPlaySource(AudioSource* source) {
  if (source && source->Clip() && source->IsActiveAndEnabled()) source->Play();
}

}  // namespace

void QuestData::DisableAllSounds() {
  QuestSetEverySourceVolume(GetEngine(), 0.0f);
  if (GameManager* gm = GameManager::Instance.Get()) {
    if (AudioSource* popup = gm->PopUpSound.Get()) {
      popup->SetVolume(1.0f);
      QuestPlaySource(popup);
    }
  }
  QuestSetCarEngineVolume(0.0f);
  // A line switched again before its voice started restarts the wait.
  CancelInvoke(&QuestData::PlayQuestSound);
  Invoke(&QuestData::PlayQuestSound, kQuestVoiceDelay);
}

void QuestData::PlayQuestSound() {
  AudioSource* voice = QuestDialogsAudioSource.Get();
  if (!voice) return;
  voice->SetVolume(1.0f);
  QuestPlaySource(voice);
}

void QuestData::EnableAllSounds() {
  CancelInvoke(&QuestData::PlayQuestSound);
  QuestSetEverySourceVolume(GetEngine(), 1.0f);
  QuestSetMusicVolume(kQuestMusicVolume);
  QuestSetCarEngineVolume(kQuestEngineVolume);
}

void QuestData::DisableAllSoundsDuringTransformation() {
  QuestSetEverySourceVolume(GetEngine(), 0.0f);
  if (GameManager* gm = GameManager::Instance.Get())
    for (const Ref<GameObject>* prompt : {&gm->QuestTransformationCTR, &gm->QuestTransformationFCTR})
      if (GameObject* o = prompt->Get())
        for (AudioSource* source : o->GetComponentsInChildren<AudioSource>(true)) source->SetVolume(1.0f);
  QuestSetCarEngineVolume(0.0f);
}

void QuestData::EnableAllSoundsDuringTransformation() {
  QuestSetEverySourceVolume(GetEngine(), kQuestMusicVolume);
  QuestSetCarEngineVolume(kQuestEngineVolume);
}

}  // namespace mc
