// The power-sound player: its shared instance and its two clips.
#include "frontend/SFXPlayer.h"

#include <memory>

#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSynth.h"
#include "platform/audio/AudioSystem.h"
#include "tests/support/HeadlessWorld.h"

namespace mc {
namespace {

// Plays short generated tones through a real audio system and reads its active voices to see what
// sounds. Player gives an object a source and wires it to the sound player, and tests then assign
// clips, call a play method and step the world before looking.
AudioClipPtr Clip(const char* name) {
  return std::make_shared<AudioClip>(AudioSynth(1000).Tone(name, Waveform::Sine, 50.0f, 0.5f));
}

class SFXPlayerTest : public testing::Test {
 protected:
  // The audio system has to exist before the objects that play through it.
  SFXPlayerTest() { audio_ = &world_.engine.AddSystem<AudioSystem>(world_.engine); }

  SFXPlayer& Player(GameObject& o) {
    AudioSource& source = o.AddComponent<AudioSource>();
    SFXPlayer& player = o.AddComponent<SFXPlayer>();
    player.AudioPlayer = source.RefTo(&source);
    return player;
  }
  // Two voices at once also give an empty string, so a matching name proves that exactly one sound
  // is playing.
  const char* Sounding() const { return audio_->Voices().size() == 1 ? audio_->Voices()[0].clip->Name().c_str() : ""; }

  test::HeadlessWorld world_{0.1f};
  AudioSystem* audio_ = nullptr;
};

TEST_F(SFXPlayerTest, TheNewestPlayerIsTheInstanceUntilItIsDestroyed) {
  GameObject& first_object = world_.Create("SFXPlayer");
  SFXPlayer& first = Player(first_object);
  EXPECT_EQ(SFXPlayer::Instance.Get(), &first);
  GameObject& second_object = world_.Create("SFXPlayer (2)");
  SFXPlayer& second = Player(second_object);
  EXPECT_EQ(SFXPlayer::Instance.Get(), &second);
  // The older player must not clear the shared instance as it goes, since that already refers to
  // the second one.
  world_.engine.Destroy(first_object);
  EXPECT_EQ(SFXPlayer::Instance.Get(), &second);
  world_.engine.Destroy(second_object);
  EXPECT_FALSE(SFXPlayer::Instance);
}

TEST_F(SFXPlayerTest, PlaysEachPowerSoundOnceAndSkipsAMissingOne) {
  SFXPlayer& player = Player(world_.Create("SFXPlayer"));
  player.PlayLightningAttackSound();
  world_.Step();
  EXPECT_TRUE(audio_->Voices().empty());

  player.LightningAttackSound = Clip("Lightning");
  player.GroundSmashSound = Clip("Smash");
  player.PlayLightningAttackSound();
  world_.Step();
  EXPECT_STREQ(Sounding(), "Lightning");
  // Five steps of 0.1 s let the first clip run out; otherwise two voices would sound together.
  world_.Step(5);  // the clip ends after 0.5 s
  player.PlayGroundSmashSound();
  world_.Step();
  EXPECT_STREQ(Sounding(), "Smash");
}

}  // namespace
}  // namespace mc
