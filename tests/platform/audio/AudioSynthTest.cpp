// Tests of synthesised clips: lengths, peaks, waveform values, envelope shape, noise range, sequences, mixes.
#include "platform/audio/AudioSynth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>

namespace mc {
namespace {

TEST(AudioSynthTest, OscillatorValuesAtQuarterPhases) {
  struct Case {
    Waveform wave;
    float at0, at25, at50, at75;
  };
  const Case cases[] = {
      {Waveform::Sine, 0.0f, 1.0f, 0.0f, -1.0f},
      {Waveform::Square, 1.0f, 1.0f, -1.0f, -1.0f},
      {Waveform::Saw, 0.0f, 0.5f, -1.0f, -0.5f},
      {Waveform::Triangle, 0.0f, 1.0f, 0.0f, -1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.wave));
    EXPECT_NEAR(AudioSynth::Oscillator(c.wave, 0.0), c.at0, 1e-6);
    EXPECT_NEAR(AudioSynth::Oscillator(c.wave, 0.25), c.at25, 1e-6);
    EXPECT_NEAR(AudioSynth::Oscillator(c.wave, 0.5), c.at50, 1e-6);
    EXPECT_NEAR(AudioSynth::Oscillator(c.wave, 0.75), c.at75, 1e-6);
    // Phases wrap, so an accumulated phase above 1 reads the same period.
    EXPECT_NEAR(AudioSynth::Oscillator(c.wave, 2.25), c.at25, 1e-6);
  }
}

TEST(AudioSynthTest, ToneHasRequestedLengthAndPeakForEveryWaveform) {
  AudioSynth synth(8000);
  for (Waveform wave : {Waveform::Sine, Waveform::Square, Waveform::Saw, Waveform::Triangle}) {
    SCOPED_TRACE(static_cast<int>(wave));
    // 100 Hz at 8 kHz puts a sample exactly on every quarter period.
    AudioClip clip = synth.Tone("tone", wave, 100.0f, 0.5f, 0.6f);
    EXPECT_EQ(clip.SampleRate(), 8000);
    EXPECT_EQ(clip.Channels(), 1);
    EXPECT_EQ(clip.FrameCount(), 4000u);
    EXPECT_DOUBLE_EQ(clip.Duration(), 0.5);
    EXPECT_NEAR(clip.Peak(), 0.6f, 1e-4);
  }
  // A second period repeats the first: the tone is at the frequency asked for.
  AudioClip sine = synth.Tone("sine", Waveform::Sine, 100.0f, 0.1f);
  for (std::size_t i = 0; i < 80; ++i) EXPECT_NEAR(sine.Sample(i), sine.Sample(i + 80), 1e-4) << i;
  EXPECT_NEAR(sine.Sample(20), 1.0f, 1e-4);
  EXPECT_NEAR(sine.Sample(60), -1.0f, 1e-4);
}

TEST(AudioSynthTest, EnvelopeShapesTheToneAtKnownSamples) {
  AudioSynth synth(1000);
  Envelope adsr{0.1f, 0.1f, 0.5f, 0.2f};
  // A 1 Hz square has magnitude 1 everywhere, so each sample's magnitude is the envelope's gain.
  AudioClip clip = synth.Tone("adsr", Waveform::Square, 1.0f, 1.0f, 1.0f, adsr);
  ASSERT_EQ(clip.FrameCount(), 1000u);
  struct Point {
    std::size_t index;
    float gain;
  };
  const Point points[] = {
      {0, 0.0f},    {50, 0.5f},   {100, 1.0f},  // attack
      {150, 0.75f}, {200, 0.5f},                // decay to the sustain level
      {500, 0.5f},  {800, 0.5f},                // sustain until the release starts at 1.0 - 0.2
      {900, 0.25f}, {950, 0.125f}, {999, 0.0025f},
  };
  for (const Point& p : points) EXPECT_NEAR(std::fabs(clip.Sample(p.index)), p.gain, 1e-4) << "sample " << p.index;
  EXPECT_FLOAT_EQ(adsr.GainAt(1.0, 1.0), 0.0f);
  EXPECT_FLOAT_EQ(adsr.GainAt(-0.1, 1.0), 0.0f);
}

TEST(AudioSynthTest, EnvelopeOnANoteShorterThanAttackPlusReleaseStillFadesToZero) {
  Envelope env{0.2f, 0.0f, 1.0f, 0.2f};
  // Release overlaps the attack: the gain rises, peaks below 1 and ends at 0 without a jump.
  float previous = 0.0f;
  float peak = 0.0f;
  for (int i = 0; i < 100; ++i) {
    float g = env.GainAt(i * 0.001, 0.1);
    EXPECT_LE(std::fabs(g - previous), 0.02f) << i;
    peak = std::max(peak, g);
    previous = g;
  }
  EXPECT_LT(peak, 0.5f);
  EXPECT_LT(previous, 0.01f);
}

TEST(AudioSynthTest, NoiseStaysInRangeAndRepeatsForItsSeed) {
  AudioSynth synth(8000);
  AudioClip a = synth.Noise("noise", 0.25f, 0.3f, 7);
  ASSERT_EQ(a.FrameCount(), 2000u);
  EXPECT_LE(a.Peak(), 0.3f);
  EXPECT_GT(a.Peak(), 0.28f);  // white noise uses its whole range
  double mean = std::accumulate(a.Samples().begin(), a.Samples().end(), 0.0) / a.Samples().size();
  EXPECT_LT(std::fabs(mean), 0.03);

  EXPECT_EQ(synth.Noise("again", 0.25f, 0.3f, 7).Samples(), a.Samples());
  EXPECT_NE(synth.Noise("other", 0.25f, 0.3f, 8).Samples(), a.Samples());

  // Smoothing low-passes: neighbouring samples move less than in white noise.
  AudioClip rumble = synth.Noise("rumble", 0.25f, 0.3f, 7, {}, 0.9f);
  auto roughness = [](const AudioClip& c) {
    double sum = 0.0;
    for (std::size_t i = 1; i < c.FrameCount(); ++i) sum += std::fabs(c.Sample(i) - c.Sample(i - 1));
    return sum;
  };
  EXPECT_LE(rumble.Peak(), 0.3f);
  EXPECT_LT(roughness(rumble), roughness(a) / 4);
}

TEST(AudioSynthTest, SequencePlacesNotesAndRestsBackToBack) {
  AudioSynth synth(8000);
  AudioClip clip = synth.Sequence("tune", Waveform::Square, {{400.0f, 0.1f, 0.5f}, {0.0f, 0.1f}, {200.0f, 0.2f, 1.0f}});
  ASSERT_EQ(clip.FrameCount(), 3200u);
  auto peak_between = [&](std::size_t from, std::size_t to) {
    float peak = 0.0f;
    for (std::size_t i = from; i < to; ++i) peak = std::max(peak, std::fabs(clip.Sample(i)));
    return peak;
  };
  EXPECT_FLOAT_EQ(peak_between(0, 800), 0.5f);
  EXPECT_FLOAT_EQ(peak_between(800, 1600), 0.0f);
  EXPECT_FLOAT_EQ(peak_between(1600, 3200), 1.0f);
  // The third note is at its own frequency: a 200 Hz square at 8 kHz flips every 20 samples.
  EXPECT_GT(clip.Sample(1600 + 5), 0.0f);
  EXPECT_LT(clip.Sample(1600 + 25), 0.0f);
}

TEST(AudioSynthTest, MixSumsLayersAtTheirOffsetsAndClamps) {
  AudioSynth synth(1000);
  AudioClip low = synth.Tone("a", Waveform::Square, 1.0f, 0.2f, 0.6f);
  AudioClip late = synth.Tone("b", Waveform::Square, 1.0f, 0.1f, 0.3f);
  AudioClip mix = synth.Mix("mix", {{&low, 1.0f, 0.0f}, {&late, 1.0f, 0.3f}, {&low, 1.0f, 0.0f}, {nullptr, 1.0f, 9.0f}});
  EXPECT_EQ(mix.FrameCount(), 400u);  // the late layer ends at 0.3 + 0.1
  EXPECT_FLOAT_EQ(mix.Sample(10), 1.0f);   // 0.6 + 0.6, clamped
  EXPECT_FLOAT_EQ(mix.Sample(250), 0.0f);  // the gap between the layers
  EXPECT_FLOAT_EQ(mix.Sample(310), 0.3f);

  // A layer at another rate is resampled; a stereo layer makes the mix stereo.
  AudioClip stereo("st", 500, 2, std::vector<float>{0.2f, -0.2f, 0.2f, -0.2f, 0.2f, -0.2f, 0.2f, -0.2f});
  AudioClip both = synth.Mix("both", {{&stereo, 0.5f, 0.0f}});
  EXPECT_EQ(both.Channels(), 2);
  EXPECT_EQ(both.FrameCount(), 8u);
  EXPECT_FLOAT_EQ(both.Sample(2, 0), 0.1f);
  EXPECT_FLOAT_EQ(both.Sample(2, 1), -0.1f);
}

TEST(AudioSynthTest, BadDurationsGiveEmptyOrCappedClips) {
  AudioSynth synth(1000);
  EXPECT_TRUE(synth.Tone("nan", Waveform::Sine, 440.0f, std::numeric_limits<float>::quiet_NaN()).Empty());
  EXPECT_TRUE(synth.Noise("neg", -1.0f, 1.0f, 1).Empty());
  EXPECT_DOUBLE_EQ(synth.Tone("long", Waveform::Sine, 440.0f, 1e9f).Duration(), AudioSynth::kMaxDuration);
  EXPECT_FLOAT_EQ(AudioClip().Peak(), 0.0f);
}

}  // namespace
}  // namespace mc
