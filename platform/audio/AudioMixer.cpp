// AudioMixer: linear-interpolated resampling for pitch and clip rate, gain ramps per block.
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace mc {

// Mixes voices into interleaved float blocks. Apply replaces the voice list with the latest
// complete set while carrying over playback progress, and Render advances and sums those voices;
// mutex_ guards the list they share. Positions are fractional clip frames, so they do not depend
// on the output rate.
AudioMixer::AudioMixer(int sample_rate, int channels)
    : sample_rate_(sample_rate > 0 ? sample_rate : 44100), channels_(std::clamp(channels, 1, 2)) {}

void AudioMixer::Apply(const std::vector<AudioVoice>& voices) {
  // Declared before the lock so that it is destroyed after it: the old list swapped into it is
  // freed once the mutex is released.
  std::vector<Playing> next;
  next.reserve(voices.size());
  std::lock_guard lock(mutex_);
  for (const AudioVoice& v : voices) {
    if (!v.clip || v.clip->Empty()) continue;
    auto it = std::find_if(playing_.begin(), playing_.end(), [&](const Playing& p) { return p.voice.id == v.id; });
    Playing p;
    if (it != playing_.end() && it->voice.clip == v.clip) {
      // Keeps position, ramp level and the finished flag, so a voice that has ended stays silent
      // until its seek_serial or clip changes.
      p = std::move(*it);
      if (p.voice.seek_serial != v.seek_serial) {
        p.position = v.start_time * v.clip->SampleRate();
        p.finished = false;
      }
    } else {
      p.position = v.start_time * v.clip->SampleRate();
      p.applied_gain = v.gain;  // a new voice starts at its level; ramps are for changes while sounding
    }
    p.voice = v;
    next.push_back(std::move(p));
  }
  // The clips of dropped voices are released here, on the main thread, not in the device callback.
  playing_.swap(next);
}

void AudioMixer::Render(float* out, std::size_t frames) {
  std::fill(out, out + frames * channels_, 0.0f);
  std::lock_guard lock(mutex_);
  for (Playing& p : playing_) {
    if (p.finished || p.voice.paused) continue;
    const AudioClip& clip = *p.voice.clip;
    const std::size_t count = clip.FrameCount();
    // Clip frames per output frame: a 22050 Hz clip on a 44100 Hz mixer moves 0.5 at pitch 1.
    // Negative pitch counts as 0 and holds the position.
    const double step = std::max(0.0f, p.voice.pitch) * clip.SampleRate() / sample_rate_;
    const float from = p.applied_gain;
    const float to = p.voice.gain;
    for (std::size_t i = 0; i < frames; ++i) {
      if (p.position >= static_cast<double>(count)) {
        if (!p.voice.loop) {
          p.finished = true;
          break;
        }
        // Keeps the fraction past the end, so 100.5 in a 100-frame clip continues at 0.5. Apply
        // skips empty clips, so count is not zero.
        p.position = std::fmod(p.position, static_cast<double>(count));
      }
      auto index = static_cast<std::size_t>(p.position);
      float frac = static_cast<float>(p.position - static_cast<double>(index));
      // At the last frame a loop blends into frame 0; otherwise the index is past the end, where
      // Sample gives 0.
      std::size_t following = index + 1 < count ? index + 1 : (p.voice.loop ? 0 : count);
      // From 0 to 1 over four frames gives 0, 0.25, 0.5, 0.75; the next block starts at 1.
      float gain = from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames));
      for (int c = 0; c < channels_; ++c) {
        int src = clip.Channels() == 1 ? 0 : std::min(c, clip.Channels() - 1);
        float a = clip.Sample(index, src);
        float b = clip.Sample(following, src);
        out[i * channels_ + c] += gain * (a + (b - a) * frac);
      }
      p.position += step;
    }
    p.applied_gain = to;
  }
  // Clamped only after summing, since several voices together can exceed the range.
  for (std::size_t i = 0; i < frames * channels_; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

std::size_t AudioMixer::SoundingCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(
      std::count_if(playing_.begin(), playing_.end(), [](const Playing& p) { return !p.finished && !p.voice.paused; }));
}

}  // namespace mc
