// The power-sound player.
#include "frontend/SFXPlayer.h"

#include "platform/audio/AudioSource.h"

namespace mc {

void SFXPlayer::OnCreate() { Instance = RefTo(this); }

void SFXPlayer::OnDestroy() {
  // Clears the slot only while it still points here, so a newer player that has taken it over
  // stays registered.
  if (Instance == this) Instance.Reset();
}

void SFXPlayer::PlayOnce(const AudioClipPtr& clip) {
  if (!clip) return;
  if (AudioSource* player = AudioPlayer.Get()) player->PlayOneShot(clip);
}

}  // namespace mc
