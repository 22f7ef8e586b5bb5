// AudioMixer: sums voices into interleaved float frames for a sound device. The main thread hands it the
// voices once a frame; the device thread renders from them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/audio/AudioVoice.h"

namespace mc {

class AudioMixer {
 public:
  explicit AudioMixer(int sample_rate = 44100, int channels = 2);
  int SampleRate() const { return sample_rate_; }
  int Channels() const { return channels_; }

  // Voices missing from the list stop; known ids keep their position unless their seek serial changed.
  void Apply(const std::vector<AudioVoice>& voices);
  // Writes frames * Channels() samples in -1..1.
  void Render(float* out, std::size_t frames);
  // Voices still producing sound (not finished, not paused).
  std::size_t SoundingCount() const;

 private:
  struct Playing {
    AudioVoice voice;
    double position = 0.0;  // in clip frames
    float applied_gain = 0.0f;
    bool finished = false;
  };

  mutable std::mutex mutex_;
  std::vector<Playing> playing_;
  int sample_rate_;
  int channels_;
};

}  // namespace mc
