// Tests of the mixer the sound device renders from: levels, pitch resampling, looping, voice continuity
// across updates, seeking, pausing and clamping.
#include "platform/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <vector>

namespace mc {
namespace {

// A mono clip at the mixer's rate whose sample i is i / 100, so output values reveal the read position.
AudioClipPtr Ramp(std::size_t frames = 100, int rate = 1000) {
  std::vector<float> samples(frames);
  for (std::size_t i = 0; i < frames; ++i) samples[i] = static_cast<float>(i) / 100.0f;
  return std::make_shared<AudioClip>("ramp", rate, 1, std::move(samples));
}

AudioVoice Voice(std::uint64_t id, AudioClipPtr clip) {
  AudioVoice v;
  v.id = id;
  v.clip = std::move(clip);
  return v;
}

std::vector<float> Render(AudioMixer& mixer, std::size_t frames) {
  std::vector<float> out(frames * mixer.Channels(), -9.0f);
  mixer.Render(out.data(), frames);
  return out;
}

TEST(AudioMixerTest, MonoVoiceReachesBothChannelsAtItsGain) {
  AudioMixer mixer(1000, 2);
  AudioVoice v = Voice(1, Ramp());
  v.gain = 0.5f;
  mixer.Apply({v});
  std::vector<float> out = Render(mixer, 10);
  for (std::size_t i = 0; i < 10; ++i) {
    EXPECT_FLOAT_EQ(out[2 * i], 0.5f * i / 100.0f);
    EXPECT_FLOAT_EQ(out[2 * i + 1], out[2 * i]);
  }
}

TEST(AudioMixerTest, PitchAndClipRateSetTheReadSpeed) {
  struct Case {
    float pitch;
    int clip_rate;
    double step;  // clip frames per output frame
  };
  const Case cases[] = {{1.0f, 1000, 1.0}, {0.5f, 1000, 0.5}, {2.0f, 1000, 2.0}, {1.0f, 500, 0.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pitch);
    AudioMixer mixer(1000, 1);
    AudioVoice v = Voice(1, Ramp(100, c.clip_rate));
    v.pitch = c.pitch;
    mixer.Apply({v});
    std::vector<float> out = Render(mixer, 20);
    // Linear interpolation between samples gives the fractional position exactly on a ramp.
    for (std::size_t i = 0; i < 20; ++i) EXPECT_NEAR(out[i], c.step * i / 100.0, 1e-5) << i;
  }
}

TEST(AudioMixerTest, NonLoopingVoiceFinishesAndLoopingVoiceWraps) {
  AudioMixer mixer(1000, 1);
  AudioVoice once = Voice(1, Ramp(10));
  mixer.Apply({once});
  std::vector<float> out = Render(mixer, 15);
  EXPECT_FLOAT_EQ(out[9], 0.09f);
  for (std::size_t i = 10; i < 15; ++i) EXPECT_FLOAT_EQ(out[i], 0.0f);
  EXPECT_EQ(mixer.SoundingCount(), 0u);
  // A finished voice stays silent while the main thread still lists it.
  mixer.Apply({once});
  EXPECT_FLOAT_EQ(Render(mixer, 5)[0], 0.0f);

  AudioVoice looped = Voice(2, Ramp(10));
  looped.loop = true;
  mixer.Apply({looped});
  out = Render(mixer, 25);
  EXPECT_FLOAT_EQ(out[12], 0.02f);
  EXPECT_FLOAT_EQ(out[24], 0.04f);
  EXPECT_EQ(mixer.SoundingCount(), 1u);
}

TEST(AudioMixerTest, KnownVoicesContinueSeekOnANewSerialAndDropWhenUnlisted) {
  AudioMixer mixer(1000, 1);
  AudioVoice v = Voice(7, Ramp());
  mixer.Apply({v});
  Render(mixer, 10);
  v.gain = 1.0f;
  mixer.Apply({v});  // same id: keeps its position
  EXPECT_FLOAT_EQ(Render(mixer, 1)[0], 0.10f);

  v.start_time = 0.05;  // 50 frames in
  v.seek_serial = 1;
  mixer.Apply({v});
  EXPECT_FLOAT_EQ(Render(mixer, 1)[0], 0.50f);

  v.paused = true;
  mixer.Apply({v});
  EXPECT_FLOAT_EQ(Render(mixer, 5)[0], 0.0f);
  v.paused = false;
  mixer.Apply({v});
  EXPECT_FLOAT_EQ(Render(mixer, 1)[0], 0.51f);  // a pause holds the position

  mixer.Apply({});
  EXPECT_FLOAT_EQ(Render(mixer, 1)[0], 0.0f);
  EXPECT_EQ(mixer.SoundingCount(), 0u);
}

TEST(AudioMixerTest, GainChangesRampAcrossABlockAndTheSumIsClamped) {
  AudioMixer mixer(1000, 1);
  auto flat = std::make_shared<AudioClip>("flat", 1000, 1, std::vector<float>(1000, 0.8f));
  AudioVoice v = Voice(1, flat);
  mixer.Apply({v});
  Render(mixer, 4);
  v.gain = 0.0f;
  mixer.Apply({v});
  std::vector<float> out = Render(mixer, 4);
  // From the old level towards the new one, without a jump at the block start.
  EXPECT_FLOAT_EQ(out[0], 0.8f);
  EXPECT_FLOAT_EQ(out[2], 0.4f);
  EXPECT_FLOAT_EQ(Render(mixer, 1)[0], 0.0f);

  AudioVoice a = Voice(3, flat), b = Voice(4, flat);
  mixer.Apply({a, b});
  EXPECT_FLOAT_EQ(Render(mixer, 1)[0], 1.0f);
}

}  // namespace
}  // namespace mc
