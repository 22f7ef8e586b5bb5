// SdlAudioDevice: the sound card through SDL2_mixer, fed by our own mixer so pitch, per-source volume and the
// listener's volume and pause behave the same as the state the sources keep.
#pragma once

#include <memory>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"

namespace mc {

class Log;

class SdlAudioDevice final : public AudioDevice {
 public:
  static constexpr int kSampleRate = 44100;
  static constexpr int kChannels = 2;

  // Null (with a log line saying why) when there is no usable sound device.
  static std::unique_ptr<SdlAudioDevice> Open(Log& log);
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  bool IsNull() const override { return false; }
  void Submit(const std::vector<AudioVoice>& voices) override { mixer_.Apply(voices); }
  const AudioMixer& Mixer() const { return mixer_; }

 private:
  SdlAudioDevice() : mixer_(kSampleRate, kChannels) {}
  static void Fill(void* self, unsigned char* stream, int bytes);

  AudioMixer mixer_;
};

}  // namespace mc
