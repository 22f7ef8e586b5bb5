// AudioSystem: device choice with fallback, listener state, and the per-frame hand-off of voices.
#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/audio/AudioListenerComponent.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SdlAudioDevice.h"

namespace mc {

// Chooses the output device, tracks the enabled sources and listeners, and passes the sources'
// voices to the device each frame. While collecting, a source asks MasterGain for its level, so
// with no listener the voices are still submitted, at zero gain.
AudioSystem::AudioSystem(Engine& engine)
    : AudioSystem(engine, engine.Headless() ? AudioOutput::Null : AudioOutput::Device) {}

AudioSystem::AudioSystem(Engine& engine, AudioOutput output) {
  if (output == AudioOutput::Device) device_ = SdlAudioDevice::Open(engine.GetLog());
  // Covers both a Null request and a failed Open, so device_ is set from here on and is used
  // without checks.
  if (!device_) device_ = std::make_unique<NullAudioDevice>();
}

AudioSystem::~AudioSystem() {
  // Sources and listeners normally leave before the systems go; any left must not call back into us.
  for (AudioSource* s : sources_) s->system_ = nullptr;
  for (AudioListenerComponent* l : listeners_) l->system_ = nullptr;
}

void AudioSystem::SetVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

float AudioSystem::MasterGain(bool ignore_listener_volume) const {
  if (!Audible()) return 0.0f;
  return ignore_listener_volume ? 1.0f : volume_;
}

void AudioSystem::EndOfFrame() {
  // Rebuilt from nothing, because leaving a voice out is what stops it.
  voices_.clear();
  for (AudioSource* s : sources_) s->CollectVoices(voices_);
  device_->Submit(voices_);
}

void AudioSystem::AddSource(AudioSource* source) {
  // A second entry would submit the same voice ids twice.
  if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void AudioSystem::RemoveSource(AudioSource* source) { std::erase(sources_, source); }

void AudioSystem::AddListener(AudioListenerComponent* listener) {
  if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) listeners_.push_back(listener);
}

void AudioSystem::RemoveListener(AudioListenerComponent* listener) { std::erase(listeners_, listener); }

}  // namespace mc
