// AudioSystem: owns the sound device and the global listener (volume, pause), knows the enabled listener
// components and hands the sounding voices to the device at the end of every frame.
//
// Rules the game relies on:
// - Sound is audible only while at least one AudioListenerComponent is active and enabled. The game mutes
//   the camera listeners during pause screens and cutscenes this way; sources keep playing (their time runs)
//   but are silent.
// - The listener's pause stops every source's playback time; the time scale does not, as the game pauses
//   audio itself when it stops time.
// - Headless engines use the null device and never initialise SDL audio; windowed engines open the sound
//   card and fall back to the null device (with a log line) when there is none.
// - Add the system before building scenes: sources and listeners find it when they are enabled.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioVoice.h"
#include "platform/runtime/Engine.h"

namespace mc {

class AudioSource;
class AudioListenerComponent;

enum class AudioOutput { Null, Device };

class AudioSystem final : public EngineSystem {
 public:
  // The null device when the engine is headless, the sound card otherwise.
  explicit AudioSystem(Engine& engine);
  AudioSystem(Engine& engine, AudioOutput output);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // The engine's audio system, or null when none was added.
  static AudioSystem* Of(const Engine& engine) { return engine.GetSystem<AudioSystem>(); }

  bool HasDevice() const { return !device_->IsNull(); }

  // The global listener.
  void SetVolume(float volume);
  float Volume() const { return volume_; }
  void SetPaused(bool paused) { paused_ = paused; }
  bool Paused() const { return paused_; }

  int EnabledListenerCount() const { return static_cast<int>(listeners_.size()); }
  bool Audible() const { return !listeners_.empty(); }
  // What scales every source: 0 with no enabled listener, else the listener volume unless ignored.
  float MasterGain(bool ignore_listener_volume) const;

  // The voices handed to the device at the end of the last frame.
  const std::vector<AudioVoice>& Voices() const { return voices_; }

  void EndOfFrame() override;

 private:
  friend class AudioSource;
  friend class AudioListenerComponent;

  std::uint64_t NextVoiceId() { return next_voice_id_++; }
  void AddSource(AudioSource* source);
  void RemoveSource(AudioSource* source);
  void AddListener(AudioListenerComponent* listener);
  void RemoveListener(AudioListenerComponent* listener);

  std::unique_ptr<AudioDevice> device_;
  std::vector<AudioSource*> sources_;  // enabled sources, in enable order
  std::vector<AudioListenerComponent*> listeners_;
  std::vector<AudioVoice> voices_;
  float volume_ = 1.0f;
  bool paused_ = false;
  std::uint64_t next_voice_id_ = 1;
};

}  // namespace mc
