// Tests of audio sources on the null device: play state over time, looping, pause, play-on-enable, levels,
// the listener's pause and volume, and the rule that only an enabled listener makes anything audible.
#include "platform/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioListenerComponent.h"
#include "platform/audio/AudioSynth.h"
#include "platform/audio/AudioSystem.h"
#include "tests/support/HeadlessWorld.h"

namespace mc {
namespace {

// Runs audio sources in a headless world whose clock moves 0.1 s per step, so that expected
// playback times can be worked out by hand. Tests drive a source through its public calls, step
// the world, then read the result in two places: the source's own state, and the voice list that
// the audio system keeps for the device. Playback time advances with or without a listener, but
// the effective volume is zero until one is enabled. Tests that check a non-zero level therefore
// create a listener first.
class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() {
    // Adds the system only when the engine has none, so audio_ ends up pointing at whichever one
    // the engine holds.
    if (!AudioSystem::Of(world_.engine)) world_.engine.AddSystem<AudioSystem>(world_.engine);
    audio_ = AudioSystem::Of(world_.engine);
  }

  // A source with a clip of the given length on a fresh object, and a camera listener.
  AudioSource& Source(float seconds = 0.5f) {
    AudioSource& source = world_.Create("speaker").AddComponent<AudioSource>();
    source.SetClip(Clip(seconds));
    return source;
  }
  AudioListenerComponent& Listener() { return world_.Create("camera").AddComponent<AudioListenerComponent>(); }
  static AudioClipPtr Clip(float seconds) {
    // At 1000 samples per second a 0.5 s clip is just 500 frames, which keeps the tests cheap.
    return std::make_shared<AudioClip>(AudioSynth(1000).Tone("beep", Waveform::Sine, 50.0f, seconds));
  }

  test::HeadlessWorld world_{0.1f};
  AudioSystem* audio_ = nullptr;
};

TEST_F(AudioSourceTest, NullDeviceInHeadlessRuns) { EXPECT_FALSE(audio_->HasDevice()); }

TEST_F(AudioSourceTest, NonLoopingClipStopsOnceItsDurationHasPassed) {
  AudioSource& source = Source(0.5f);
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  // Four steps reach 0.4 s of the 0.5 s clip. The fifth reaches the end, which stops the source
  // and puts its time back to 0.
  world_.Step(4);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_NEAR(source.PlaybackTime(), 0.4, 1e-6);
  world_.Step(1);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_DOUBLE_EQ(source.PlaybackTime(), 0.0);
}

TEST_F(AudioSourceTest, LoopingClipWrapsAndKeepsPlaying) {
  AudioSource& source = Source(0.5f);
  source.SetLoop(true);
  source.Play();
  // 12 steps are 1.2 s, which is two full passes of 0.5 s and 0.2 s into the third.
  world_.Step(12);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_NEAR(source.PlaybackTime(), 0.2, 1e-5);
}

TEST_F(AudioSourceTest, StopPauseAndPlayAgain) {
  AudioSource& source = Source(1.0f);
  source.Play();
  world_.Step(3);
  source.Pause();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(source.IsPaused());
  // These 0.5 s must not count: the time stays at 0.3 and the two steps after resuming bring it to
  // 0.5.
  world_.Step(5);
  EXPECT_NEAR(source.PlaybackTime(), 0.3, 1e-6);
  source.UnPause();
  world_.Step(2);
  EXPECT_NEAR(source.PlaybackTime(), 0.5, 1e-6);

  source.Play();  // restarts
  EXPECT_DOUBLE_EQ(source.PlaybackTime(), 0.0);
  world_.Step(2);
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_DOUBLE_EQ(source.PlaybackTime(), 0.0);

  // Changing the clip stops the old one.
  source.Play();
  source.SetClip(Clip(2.0f));
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, SeekingMovesTheClockAndTellsTheDevice) {
  AudioSource& source = Source(1.0f);
  source.Play();
  world_.Step(1);
  // Copied before the seek, since a changed serial is how the device learns that it must jump
  // rather than continue.
  const std::uint32_t serial = audio_->Voices().at(0).seek_serial;
  source.SetPlaybackTime(0.8);
  world_.Step(1);
  EXPECT_NEAR(source.PlaybackTime(), 0.9, 1e-6);
  EXPECT_NE(audio_->Voices().at(0).seek_serial, serial);
  // The voice carries the position after the step, 0.8 + 0.1, and not the one that was asked for.
  EXPECT_NEAR(audio_->Voices().at(0).start_time, 0.9, 1e-6);
  world_.Step(1);
  EXPECT_FALSE(source.IsPlaying());

  source.Play();
  source.SetPlaybackTime(50.0);  // clamped to the clip's end
  world_.Step(1);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, PitchScalesThePlaybackClock) {
  AudioSource& source = Source(0.5f);
  source.SetPitch(2.0f);
  source.Play();
  // Each step moves the clock by 0.1 * 2 = 0.2 s, so the third step passes the end of the 0.5 s
  // clip.
  world_.Step(2);
  EXPECT_NEAR(source.PlaybackTime(), 0.4, 1e-6);
  world_.Step(1);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, ListenerPauseStopsPlaybackTimeButTheTimeScaleDoesNot) {
  AudioSource& source = Source(1.0f);
  source.Play();
  world_.Step(2);
  AudioListener::SetPaused(world_.engine, true);
  EXPECT_TRUE(AudioListener::Paused(world_.engine));
  // 20 steps are 2 s, twice the clip's length, so a running clock would have ended it. Unlike a
  // pause on the source itself, the listener's pause leaves IsPlaying true.
  world_.Step(20);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_NEAR(source.PlaybackTime(), 0.2, 1e-6);
  AudioListener::SetPaused(world_.engine, false);

  // The game stops time for its menus and pauses the listener itself; time scale 0 alone keeps sound going.
  world_.engine.SetTimeScale(0.0f);
  world_.Step(3);
  EXPECT_NEAR(source.PlaybackTime(), 0.5, 1e-6);
}

TEST_F(AudioSourceTest, PlayOnEnableStartsWhenTheObjectIsShownAndHidingStops) {
  GameObject& music = world_.Create("BGM");
  // Hidden before the source is added, so the clip, loop and play-on-enable settings are all in
  // place by the time it is first enabled.
  music.SetActive(false);
  AudioSource& source = music.AddComponent<AudioSource>();
  source.SetClip(Clip(5.0f));
  source.SetLoop(true);
  source.SetPlayOnEnable(true);
  world_.Step(2);
  EXPECT_FALSE(source.IsPlaying());

  music.SetActive(true);
  EXPECT_TRUE(source.IsPlaying());
  world_.Step(3);
  EXPECT_NEAR(source.PlaybackTime(), 0.3, 1e-6);

  music.SetActive(false);
  EXPECT_FALSE(source.IsPlaying());
  music.SetActive(true);
  EXPECT_TRUE(source.IsPlaying());
  // Showing the object again starts from the beginning and does not resume at 0.3.
  EXPECT_DOUBLE_EQ(source.PlaybackTime(), 0.0);

  source.SetEnabled(false);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, PlayingAHiddenSourceIsRefusedWithOneLogLineUntilItIsShownAgain) {
  GameObject& object = world_.Create("hidden");
  AudioSource& source = object.AddComponent<AudioSource>();
  source.SetClip(Clip(1.0f));
  object.SetActive(false);
  // 40 refused calls, from both ways of playing, share a single log line.
  for (int i = 0; i < 20; ++i) {
    source.Play();
    source.PlayOneShot(Clip(1.0f));
  }
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(world_.log.Count("cannot play a disabled audio source on hidden"), 1);

  // Shown and hidden again: the next refusal is worth a line of its own.
  object.SetActive(true);
  object.SetActive(false);
  source.Play();
  EXPECT_EQ(world_.log.Count("cannot play a disabled audio source on hidden"), 2);
}

TEST_F(AudioSourceTest, OneShotsOverlapTheClipAndEndOnTheirOwn) {
  AudioSource& source = Source(1.0f);
  source.PlayOneShot(Clip(0.2f));
  source.PlayOneShot(Clip(0.4f), 0.5f);
  source.PlayOneShot(nullptr);  // an unset clip is skipped
  // One-shots alone count as playing, though Play was not called.
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_EQ(source.OneShotCount(), 2u);
  // At 0.2 s the shorter one-shot ends and the 0.4 s one remains; two more steps end that as well.
  world_.Step(2);
  EXPECT_EQ(source.OneShotCount(), 1u);
  world_.Step(2);
  EXPECT_FALSE(source.IsPlaying());

  source.Play();
  source.PlayOneShot(Clip(0.4f));
  source.Stop();
  EXPECT_EQ(source.OneShotCount(), 0u);
}

TEST_F(AudioSourceTest, AClockStartedDuringAFrameCountsFromTheNextFrame) {
  // A component created before the source plays it from its own update, before the source's update runs.
  struct Starter : Component {
    AudioSource* source = nullptr;
    void OnUpdate() override {
      if (source && !source->IsPlaying()) source->Play();
      // Cleared after the first update, so the source is started at most once.
      source = nullptr;
    }
  };
  Starter& starter = world_.Create("starter").AddComponent<Starter>();
  // Created after the starter on purpose, so that its update comes later in the same frame as the
  // Play call.
  AudioSource& source = Source(1.0f);
  world_.Step(1);
  starter.source = &source;
  world_.Step(1);
  EXPECT_TRUE(source.IsPlaying());
  // The source's own update has already run in this frame, yet the 0.1 s that passed before Play
  // must not be counted.
  EXPECT_DOUBLE_EQ(source.PlaybackTime(), 0.0);
  world_.Step(1);
  EXPECT_NEAR(source.PlaybackTime(), 0.1, 1e-6);
}

TEST_F(AudioSourceTest, VolumeMuteAndListenerVolumeScaleTheMixedLevel) {
  // Without an enabled listener every expected level would be 0.
  Listener();
  AudioSource& source = Source(2.0f);
  source.Play();
  struct Case {
    float volume;
    bool mute;
    float listener;
    bool ignore_listener;
    float level;
  };
  const Case cases[] = {
      {1.0f, false, 1.0f, false, 1.0f},  {0.5f, false, 1.0f, false, 0.5f}, {0.5f, true, 1.0f, false, 0.0f},
      {0.5f, false, 0.5f, false, 0.25f}, {0.5f, false, 0.0f, true, 0.5f},  {2.0f, false, 1.0f, false, 1.0f},
  };
  for (const Case& c : cases) {
    source.SetVolume(c.volume);
    source.SetMute(c.mute);
    source.SetIgnoreListenerVolume(c.ignore_listener);
    AudioListener::SetVolume(world_.engine, c.listener);
    world_.Step(1);
    // The level is the volume, limited to 1, times the listener volume: 0.5 * 0.5 = 0.25. Ignoring
    // the listener keeps 0.5 even at listener volume 0, and mute gives 0.
    EXPECT_FLOAT_EQ(source.EffectiveVolume(), c.level) << c.volume << " " << c.mute << " " << c.listener;
    // The device receives the same level, and a muted source keeps its place in the clip.
    ASSERT_EQ(audio_->Voices().size(), 1u);
    EXPECT_FLOAT_EQ(audio_->Voices()[0].gain, c.level);
    EXPECT_TRUE(source.IsPlaying());
  }
  // Six cases of one step each make 0.6 s, with the muted one included.
  EXPECT_NEAR(source.PlaybackTime(), 0.6, 1e-6);
  EXPECT_FLOAT_EQ(AudioListener::Volume(world_.engine), 1.0f);
}

TEST_F(AudioSourceTest, SoundIsAudibleOnlyWhileAListenerIsEnabled) {
  AudioSource& source = Source(5.0f);
  source.Play();
  world_.Step(1);
  EXPECT_FALSE(audio_->Audible());
  EXPECT_FLOAT_EQ(source.EffectiveVolume(), 0.0f);

  AudioListenerComponent& robot_cam = Listener();
  AudioListenerComponent& car_cam = Listener();
  // Listener changes show at once in the count and in the source's effective volume, with no step
  // between.
  EXPECT_EQ(audio_->EnabledListenerCount(), 2);
  EXPECT_FLOAT_EQ(source.EffectiveVolume(), 1.0f);

  robot_cam.SetEnabled(false);  // one camera muted, the other still hears
  EXPECT_TRUE(audio_->Audible());
  // Hiding the owner silences a listener just as disabling the component does.
  car_cam.Owner().SetActive(false);
  EXPECT_FALSE(audio_->Audible());
  // The gain in the voice list is read after a step, because the list is brought up to date as the
  // world runs.
  world_.Step(1);
  EXPECT_FLOAT_EQ(audio_->Voices()[0].gain, 0.0f);
  // Silent sources keep running, so music is in step when the listener comes back.
  EXPECT_NEAR(source.PlaybackTime(), 0.2, 1e-6);

  robot_cam.SetEnabled(true);
  EXPECT_FLOAT_EQ(source.EffectiveVolume(), 1.0f);
  world_.engine.Destroy(robot_cam.Owner());
  world_.Step(1);
  EXPECT_FALSE(audio_->Audible());
}

TEST_F(AudioSourceTest, ListenerPauseMarksTheDeviceVoicesPaused) {
  Listener();
  AudioSource& source = Source(1.0f);
  source.Play();
  source.PlayOneShot(Clip(1.0f));
  AudioListener::SetPaused(world_.engine, true);
  world_.Step(1);
  // One source gives two voices here, its clip and its one-shot. Their ids must differ so that
  // each can be followed separately across updates.
  ASSERT_EQ(audio_->Voices().size(), 2u);
  EXPECT_TRUE(audio_->Voices()[0].paused);
  EXPECT_TRUE(audio_->Voices()[1].paused);
  EXPECT_NE(audio_->Voices()[0].id, audio_->Voices()[1].id);
  source.Stop();
  world_.Step(1);
  EXPECT_TRUE(audio_->Voices().empty());
}

}  // namespace
}  // namespace mc
