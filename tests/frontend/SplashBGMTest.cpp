// The splash music survives scene loads, and falls silent when its component is switched off.
#include "frontend/SplashBGM.h"

#include <memory>

#include <gtest/gtest.h>

#include "frontend/DisableSplashBGM.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSynth.h"
#include "platform/audio/AudioSystem.h"
#include "tests/support/HeadlessWorld.h"

namespace mc {
namespace {

// Loads small scenes one after another to check that music started in the first outlives it and
// stops once a later scene holds a DisableSplashBGM. The scene 1 callback stores the music object,
// its component and its source; the raw pointers are good only while music_ still refers to a
// living object, so the test asserts that before using them.
class SplashBGMTest : public testing::Test {
 protected:
  SplashBGMTest() {
    world_.engine.AddSystem<AudioSystem>(world_.engine);
    world_.engine.RegisterScene(1, "Splash", [this](Scene& scene) {
      GameObject& music = scene.CreateObject("SplashBGM");
      AudioSource& source = music.AddComponent<AudioSource>();
      source.SetClip(std::make_shared<AudioClip>(AudioSynth(1000).Tone("loop", Waveform::Sine, 50.0f, 1.0f)));
      source.SetLoop(true);
      source.SetPlayOnEnable(true);
      bgm_ = &music.AddComponent<SplashBGM>();
      music_ = music.GetRef();
      source_ = &source;
    });
    world_.engine.RegisterScene(2, "Next", [](Scene&) {});
    world_.engine.RegisterScene(3, "Silencer",
                                [](Scene& scene) { scene.CreateObject("Silencer").AddComponent<DisableSplashBGM>(); });
  }

  test::HeadlessWorld world_{0.1f};
  Ref<GameObject> music_;
  SplashBGM* bgm_ = nullptr;
  AudioSource* source_ = nullptr;
};

TEST_F(SplashBGMTest, KeepsPlayingAcrossALoadUntilALaterSceneDisablesIt) {
  world_.engine.LoadScene(1);
  world_.Step(2);
  world_.engine.LoadScene(2);
  world_.Step(2);
  ASSERT_TRUE(music_);
  EXPECT_TRUE(source_->IsPlaying());
  // Two steps of 0.1 s before the load and two after give about 0.4 s; a restart at the load would
  // leave no more than about 0.2 s.
  EXPECT_GT(source_->PlaybackTime(), 0.25);  // not restarted by the load

  world_.engine.LoadScene(3);
  world_.Step();
  ASSERT_TRUE(music_);
  EXPECT_FALSE(bgm_->Enabled());
  EXPECT_FALSE(source_->IsPlaying());
}

TEST_F(SplashBGMTest, DisableSplashBGMWithoutSurvivingMusicDoesNothing) {
  // Scene 1 was not loaded here, so the component finds no music to switch off.
  world_.engine.LoadScene(3);
  world_.Step();
  EXPECT_FALSE(world_.log.Contains("Exception"));
}

}  // namespace
}  // namespace mc
