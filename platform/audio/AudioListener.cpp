// AudioListener: forwarding to the audio system.
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"

namespace mc {

// Looks up the engine's audio system on each call and keeps no volume or pause state here, so a
// value set while there is no system is not remembered for one created later.
void AudioListener::SetVolume(Engine& engine, float volume) {
  if (AudioSystem* audio = AudioSystem::Of(engine)) audio->SetVolume(volume);
}

float AudioListener::Volume(const Engine& engine) {
  AudioSystem* audio = AudioSystem::Of(engine);
  return audio ? audio->Volume() : 1.0f;
}

void AudioListener::SetPaused(Engine& engine, bool paused) {
  if (AudioSystem* audio = AudioSystem::Of(engine)) audio->SetPaused(paused);
}

bool AudioListener::Paused(const Engine& engine) {
  AudioSystem* audio = AudioSystem::Of(engine);
  return audio && audio->Paused();
}

}  // namespace mc
