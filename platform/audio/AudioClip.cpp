// AudioClip: PCM storage and its measures.
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace mc {

AudioClip::AudioClip(std::string name, int sample_rate, int channels, std::vector<float> samples)
    : name_(std::move(name)),
      sample_rate_(sample_rate > 0 ? sample_rate : 44100),
      channels_(std::clamp(channels, 1, 2)),
      samples_(std::move(samples)) {
  // A trailing partial frame cannot be played; drop it rather than read past it later.
  samples_.resize(samples_.size() - samples_.size() % channels_);
}

double AudioClip::Duration() const { return static_cast<double>(FrameCount()) / sample_rate_; }

float AudioClip::Peak() const {
  float peak = 0.0f;
  for (float s : samples_) peak = std::max(peak, std::fabs(s));
  return peak;
}

float AudioClip::Sample(std::size_t frame, int channel) const {
  if (frame >= FrameCount() || channel < 0 || channel >= channels_) return 0.0f;
  return samples_[frame * channels_ + channel];
}

}  // namespace mc
