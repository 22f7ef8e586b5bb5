// AudioSynth: clips made in code (tones, sweeps, noise bursts, note sequences, layered mixes) so the game
// ships no audio files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace mc {

enum class Waveform { Sine, Square, Saw, Triangle };

// ADSR in seconds; sustain is a level in 0..1. The release ends with the note, so a note of duration d
// starts releasing at d - release.
struct Envelope {
  float attack = 0.0f;
  float decay = 0.0f;
  float sustain = 1.0f;
  float release = 0.0f;

  float GainAt(double t, double duration) const;
};

// One step of a sequence; a frequency of 0 is a rest.
struct Note {
  float frequency = 0.0f;
  float duration = 0.0f;
  float amplitude = 1.0f;
};

// One layer of a mix, starting `offset` seconds into the result.
struct MixLayer {
  const AudioClip* clip = nullptr;
  float gain = 1.0f;
  float offset = 0.0f;
};

class AudioSynth {
 public:
  static constexpr int kDefaultSampleRate = 44100;
  // Longer requests are cut to this, so a bad tuning value cannot allocate without bound.
  static constexpr float kMaxDuration = 600.0f;

  explicit AudioSynth(int sample_rate = kDefaultSampleRate);
  int SampleRate() const { return sample_rate_; }

  // One period of the waveform at phase 0..1, in -1..1; every waveform starts at 0 except the square.
  static float Oscillator(Waveform wave, double phase);

  AudioClip Tone(std::string name, Waveform wave, float frequency, float duration, float amplitude = 1.0f,
                 const Envelope& envelope = {}) const;
  // A tone whose frequency glides linearly from `from` to `to` over the duration.
  AudioClip Sweep(std::string name, Waveform wave, float from, float to, float duration, float amplitude = 1.0f,
                  const Envelope& envelope = {}) const;
  // White noise in -amplitude..amplitude; `smoothing` in 0..1 is a one-pole low-pass (0 leaves it white).
  AudioClip Noise(std::string name, float duration, float amplitude, std::uint32_t seed,
                  const Envelope& envelope = {}, float smoothing = 0.0f) const;
  // Notes back to back, each shaped by the envelope over its own length.
  AudioClip Sequence(std::string name, Waveform wave, const std::vector<Note>& notes,
                     const Envelope& envelope = {}) const;
  // Sum of the layers (resampled to this rate), clamped to -1..1; stereo if any layer is.
  AudioClip Mix(std::string name, const std::vector<MixLayer>& layers) const;

 private:
  std::size_t FramesFor(float duration) const;
  void Render(std::vector<float>& out, std::size_t start, Waveform wave, float from, float to, float duration,
              float amplitude, const Envelope& envelope) const;

  int sample_rate_;
};

}  // namespace mc
