// AudioClip: PCM samples (float, interleaved) with the measures tests and game code read back.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace mc {

class AudioClip {
 public:
  AudioClip() = default;
  // Samples are interleaved frames of `channels` values in -1..1; channels is 1 or 2.
  AudioClip(std::string name, int sample_rate, int channels, std::vector<float> samples);

  const std::string& Name() const { return name_; }
  int SampleRate() const { return sample_rate_; }
  int Channels() const { return channels_; }
  // Length in sample frames (one value per channel).
  std::size_t FrameCount() const { return channels_ > 0 ? samples_.size() / channels_ : 0; }
  double Duration() const;
  bool Empty() const { return FrameCount() == 0; }
  // Largest absolute sample value.
  float Peak() const;
  // The sample at a frame and channel; 0 outside the clip.
  float Sample(std::size_t frame, int channel = 0) const;
  const std::vector<float>& Samples() const { return samples_; }

 private:
  std::string name_;
  int sample_rate_ = 44100;
  int channels_ = 1;
  std::vector<float> samples_;
};

// Clips are shared between sources and the mixer thread, which may outlive a scene that dropped one.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace mc
