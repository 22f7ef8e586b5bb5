// CharacterSoundController: one footstep per call.
#include "frontend/CharacterSoundController.h"

#include "platform/audio/AudioSource.h"
#include "platform/runtime/Random.h"

namespace mc {

// Sets a random pitch from 0.8 to 1.2, starts the clip once, then returns the source to 1.0.
void CharacterSoundController::PlayFootSound() {
  AudioSource* source = AudioPlayer.Get();
  if (!source || !FootSound) return;
  source->SetPitch(GetRandom().Range(kMinPitch, kMaxPitch));
  source->PlayOneShot(FootSound);
  source->SetPitch(1.0f);
}

}  // namespace mc
