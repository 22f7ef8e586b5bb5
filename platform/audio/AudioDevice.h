// AudioDevice: where the mixed sound goes. A real device plays the voices; the null device of headless runs
// and sound-card-less machines drops them.
#pragma once

#include <vector>

#include "platform/audio/AudioVoice.h"

namespace mc {

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual bool IsNull() const = 0;
  // The complete set of voices that should sound now; called once a frame on the main thread.
  virtual void Submit(const std::vector<AudioVoice>& voices) = 0;
};

class NullAudioDevice final : public AudioDevice {
 public:
  bool IsNull() const override { return true; }
  void Submit(const std::vector<AudioVoice>& /*voices*/) override {}
};

}  // namespace mc
