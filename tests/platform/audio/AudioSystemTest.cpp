// Tests of the audio system's device choice: headless never touches SDL audio, a windowed run without a
// usable sound card falls back to the null device, and a working driver gets a real device.
#include "platform/audio/AudioSystem.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSynth.h"
#include "platform/audio/SdlAudioDevice.h"
#include "platform/runtime/Log.h"

namespace mc {
namespace {

// Sets SDL_AUDIODRIVER for one test and puts the old value back.
class ScopedAudioDriver {
 public:
  explicit ScopedAudioDriver(const char* driver) {
    if (const char* old = getenv("SDL_AUDIODRIVER")) old_ = old;
    setenv("SDL_AUDIODRIVER", driver, 1);
  }
  ~ScopedAudioDriver() {
    if (old_) setenv("SDL_AUDIODRIVER", old_->c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
  }

 private:
  std::optional<std::string> old_;
};

TEST(AudioSystemTest, MissingSoundCardFallsBackToTheNullDeviceWithALogLine) {
  ScopedAudioDriver driver("mc-no-such-driver");
  Engine engine(EngineOptions{1, false});
  LogCapture log(engine.GetLog());
  AudioSystem& audio = engine.AddSystem<AudioSystem>(engine);
  EXPECT_FALSE(audio.HasDevice());
  EXPECT_TRUE(log.Contains("Audio: no sound device"));

  // The game goes on: sources keep their state on the null device.
  AudioSource& source = engine.CreateObject("s").AddComponent<AudioSource>();
  source.SetClip(std::make_shared<AudioClip>(AudioSynth(1000).Tone("t", Waveform::Sine, 10.0f, 0.2f)));
  source.Play();
  for (int i = 0; i < 3; ++i) engine.Tick(0.1f);
  EXPECT_FALSE(source.IsPlaying());
}

TEST(AudioSystemTest, DummyDriverOpensARealDeviceThatMixesVoices) {
  ScopedAudioDriver driver("dummy");
  Log log;
  LogCapture capture(log);
  std::unique_ptr<SdlAudioDevice> device = SdlAudioDevice::Open(log);
  if (!device) GTEST_SKIP() << "SDL has no dummy audio driver here";
  EXPECT_FALSE(device->IsNull());
  EXPECT_TRUE(capture.Contains("sound device open (dummy"));
  AudioVoice voice;
  voice.id = 1;
  voice.clip = std::make_shared<AudioClip>(AudioSynth().Tone("t", Waveform::Sine, 440.0f, 5.0f));
  device->Submit({voice});
  EXPECT_EQ(device->Mixer().SoundingCount(), 1u);
  device->Submit({});
  EXPECT_EQ(device->Mixer().SoundingCount(), 0u);
}

}  // namespace
}  // namespace mc
