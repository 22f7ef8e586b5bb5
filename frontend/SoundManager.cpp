// One-shots and the music switches of the scene's sound manager.
#include "frontend/SoundManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/runtime/Engine.h"

namespace mc {

namespace {


void ShowAtFullVolume(const Ref<GameObject>& object) {
  GameObject* o = object.Get();
  if (!o) return;
  if (auto* source = o->GetComponent<AudioSource>()) source->SetVolume(1.0f);
  o->SetActive(true);
}

}  // namespace

void SoundManager::OnCreate() {
  // A second manager in the same scene is a content slip: it leaves and the first one keeps playing.
  if (SoundManager* current = Instance.Get();
      current && current != this && &current->Owner().GetScene() == &Owner().GetScene()) {
    GetEngine().Destroy(*this);
    return;
  }
  Instance = RefTo(this);
}

void SoundManager::OnDestroy() {
  if (Instance == this) Instance.Reset();
}

void SoundManager::PlayOnce(const AudioClipPtr& clip) {
  if (!clip) return;
  if (AudioSource* player = AudioPlayer.Get()) player->PlayOneShot(clip);
}

void SoundManager::PlayRandom(const std::vector<AudioClipPtr>& clips) {
  if (clips.empty()) return;
  PlayOnce(clips[GetRandom().Range(0, static_cast<int>(clips.size()))]);
}

void SoundManager::PlaySadBGM() {
  SetActiveIfPresent(BGM, false);
  SetActiveIfPresent(SadBGM, true);
}

// Each link switches only the music objects that are set, but always schedules the next one, so the
// normal track comes back even when part of the chain is missing from the scene.
void SoundManager::MissionAccomplished() {
  ShowAtFullVolume(MissionAccomplishedSound);
  SetActiveIfPresent(BGM, false);
  Invoke(&SoundManager::Victory, kVictoryDelay);
}

void SoundManager::Victory() {
  SetActiveIfPresent(MissionAccomplishedSound, false);
  ShowAtFullVolume(VictorySound);
  Invoke(&SoundManager::_NextQuestComingSound, CompletionSoundTIme);
}

void SoundManager::_NextQuestComingSound() {
  SetActiveIfPresent(VictorySound, false);
  SetActiveIfPresent(NextQuestComingSound, true);
  Invoke(&SoundManager::EnableBgM, kNextQuestSoundTime);
}

void SoundManager::EnableBgM() {
  SetActiveIfPresent(NextQuestComingSound, false);
  SetActiveIfPresent(BGM, true);
}

void SoundManager::PlayCarMusic(AudioClipPtr Music) {
  GameObject* bgm = BGM.Get();
  AudioSource* source = bgm ? bgm->GetComponent<AudioSource>() : nullptr;
  if (!source || !Music) return;
  source->SetClip(std::move(Music));
  if (source->IsActiveAndEnabled()) source->Play();
}

}  // namespace mc
