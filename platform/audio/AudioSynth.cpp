// AudioSynth: oscillators, envelopes, noise, sequences and mixing into PCM clips.
#include "platform/audio/AudioSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace mc {

// Turns requests for tones, noise, note sequences and mixes into finished PCM clips, each built in
// a float buffer whose length comes from FramesFor. Tone is a Sweep with equal ends, and Sweep and
// Sequence both write through Render, which multiplies an oscillator by the envelope gain frame by
// frame. Noise applies the same envelope to filtered random numbers, while Mix resamples existing
// clips and sums them. The methods share no state but the sample rate, so one call does not affect
// the next.
float Envelope::GainAt(double t, double duration) const {
  if (t < 0.0 || t >= duration) return 0.0f;
  double level;
  if (attack > 0.0f && t < attack) {
    level = t / attack;
  } else if (decay > 0.0f && t < attack + decay) {
    // Falls in a straight line from 1 to the sustain level: with attack 0.1, decay 0.2 and sustain
    // 0.5, t = 0.2 is halfway down and gives 0.75.
    level = 1.0 - (1.0 - sustain) * (t - attack) / decay;
  } else {
    level = sustain;
  }
  // The release ramp multiplies the level, so a note shorter than attack + release still fades out smoothly.
  double ramp = release > 0.0f ? std::clamp((duration - t) / release, 0.0, 1.0) : 1.0;
  // With sustain 0.6, release 0.5 and duration 1, the gain at t = 0.75 is 0.6 * 0.5 = 0.3.
  return static_cast<float>(std::clamp(level, 0.0, 1.0) * ramp);
}

// The rate is a divisor in the render loops, so zero or a negative value is raised to 1000.
AudioSynth::AudioSynth(int sample_rate) : sample_rate_(std::clamp(sample_rate, 1000, 192000)) {}

float AudioSynth::Oscillator(Waveform wave, double phase) {
  // Wraps any phase into one period, negative ones too: -0.25 becomes 0.75.
  phase -= std::floor(phase);
  switch (wave) {
    case Waveform::Sine:
      return static_cast<float>(std::sin(2.0 * std::numbers::pi * phase));
    case Waveform::Square:
      return phase < 0.5 ? 1.0f : -1.0f;
    case Waveform::Saw:
      // Climbs from 0 to 1 over the first half, drops to -1, then climbs back to 0; phase 0.75
      // gives -0.5.
      return static_cast<float>(phase < 0.5 ? 2.0 * phase : 2.0 * phase - 2.0);
    case Waveform::Triangle:
      if (phase < 0.25) return static_cast<float>(4.0 * phase);
      if (phase < 0.75) return static_cast<float>(2.0 - 4.0 * phase);
      return static_cast<float>(4.0 * phase - 4.0);
  }
  return 0.0f;
}

std::size_t AudioSynth::FramesFor(float duration) const {
  if (!(duration > 0.0f)) return 0;  // also rejects NaN
  return static_cast<std::size_t>(std::llround(std::min(duration, kMaxDuration) * sample_rate_));
}

void AudioSynth::Render(std::vector<float>& out, std::size_t start, Waveform wave, float from, float to,
                        float duration, float amplitude, const Envelope& envelope) const {
  std::size_t frames = FramesFor(duration);
  double phase = 0.0;
  double span = std::max(1.0, static_cast<double>(frames));
  // The second test cuts a note that runs past the buffer, which happens when Sequence has capped
  // its total length.
  for (std::size_t i = 0; i < frames && start + i < out.size(); ++i) {
    double t = static_cast<double>(i) / sample_rate_;
    out[start + i] = amplitude * envelope.GainAt(t, duration) * Oscillator(wave, phase);
    // Accumulating the phase keeps a glide continuous; for a steady tone it equals frequency * t.
    double frequency = from + (to - from) * (static_cast<double>(i) / span);
    // Phase counts periods, not radians: 441 Hz at 44100 frames a second adds 0.01, so a period
    // takes 100 frames.
    phase += frequency / sample_rate_;
    phase -= std::floor(phase);
  }
}

AudioClip AudioSynth::Tone(std::string name, Waveform wave, float frequency, float duration, float amplitude,
                           const Envelope& envelope) const {
  return Sweep(std::move(name), wave, frequency, frequency, duration, amplitude, envelope);
}

AudioClip AudioSynth::Sweep(std::string name, Waveform wave, float from, float to, float duration,
                            float amplitude, const Envelope& envelope) const {
  std::vector<float> samples(FramesFor(duration), 0.0f);
  Render(samples, 0, wave, from, to, duration, std::clamp(amplitude, 0.0f, 1.0f), envelope);
  return AudioClip(std::move(name), sample_rate_, 1, std::move(samples));
}

AudioClip AudioSynth::Noise(std::string name, float duration, float amplitude, std::uint32_t seed,
                            const Envelope& envelope, float smoothing) const {
  std::vector<float> samples(FramesFor(duration), 0.0f);
  // mt19937's output is fixed by the standard, unlike the library's distributions, so a seed sounds the
  // same everywhere.
  std::mt19937 gen(seed);
  amplitude = std::clamp(amplitude, 0.0f, 1.0f);
  // A keep of 1 would hold the filter at its starting 0 and give silence, hence the cap just below
  // it.
  float keep = std::clamp(smoothing, 0.0f, 0.999f);
  float filtered = 0.0f;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    float white = static_cast<float>(gen() / 4294967295.0 * 2.0 - 1.0);
    // The two weights add up to 1, so the filtered value stays within -1..1 like its input.
    filtered = keep * filtered + (1.0f - keep) * white;
    double t = static_cast<double>(i) / sample_rate_;
    samples[i] = amplitude * envelope.GainAt(t, duration) * filtered;
  }
  return AudioClip(std::move(name), sample_rate_, 1, std::move(samples));
}

AudioClip AudioSynth::Sequence(std::string name, Waveform wave, const std::vector<Note>& notes,
                               const Envelope& envelope) const {
  std::size_t total = 0;
  // Rounds each note separately, just as the loop below advances, so the notes fill the buffer
  // exactly.
  for (const Note& n : notes) total += FramesFor(n.duration);
  total = std::min(total, FramesFor(kMaxDuration));
  std::vector<float> samples(total, 0.0f);
  std::size_t at = 0;
  for (const Note& n : notes) {
    // A rest writes nothing and leaves the zeros the buffer was created with.
    if (n.frequency > 0.0f)
      Render(samples, at, wave, n.frequency, n.frequency, n.duration, std::clamp(n.amplitude, 0.0f, 1.0f), envelope);
    at += FramesFor(n.duration);
    if (at >= total) break;
  }
  return AudioClip(std::move(name), sample_rate_, 1, std::move(samples));
}

AudioClip AudioSynth::Mix(std::string name, const std::vector<MixLayer>& layers) const {
  int channels = 1;
  double length = 0.0;
  for (const MixLayer& l : layers) {
    if (!l.clip || l.clip->Empty()) continue;
    channels = std::max(channels, l.clip->Channels());
    length = std::max(length, std::max(0.0f, l.offset) + l.clip->Duration());
  }
  std::size_t frames = FramesFor(static_cast<float>(length));
  std::vector<float> out(frames * channels, 0.0f);
  for (const MixLayer& l : layers) {
    if (!l.clip || l.clip->Empty()) continue;
    const AudioClip& clip = *l.clip;
    std::size_t start = FramesFor(std::max(0.0f, l.offset));
    // Source frames per output frame: a 22050 Hz clip mixed at 44100 gives 0.5, so output frame 3
    // reads position 1.5, an even blend of frames 1 and 2.
    double ratio = static_cast<double>(clip.SampleRate()) / sample_rate_;
    for (std::size_t i = start; i < frames; ++i) {
      double src = (i - start) * ratio;
      auto s0 = static_cast<std::size_t>(src);
      if (s0 >= clip.FrameCount()) break;
      float frac = static_cast<float>(src - s0);
      for (int c = 0; c < channels; ++c) {
        // A mono layer feeds its single channel to both sides of a stereo mix.
        int from = clip.Channels() == 1 ? 0 : c;
        float v = clip.Sample(s0, from) * (1.0f - frac) + clip.Sample(s0 + 1, from) * frac;
        out[i * channels + c] += l.gain * v;
      }
    }
  }
  // Clamping waits until all layers are in, so their order does not matter: 0.8 + 0.7 - 0.6 gives
  // 0.9, where clamping at each step would give 0.4.
  for (float& s : out) s = std::clamp(s, -1.0f, 1.0f);
  return AudioClip(std::move(name), sample_rate_, channels, std::move(out));
}

}  // namespace mc
