// The scene's sound manager: one-shots by clip, random civilian lines, its shared instance and the music switches.
#include "frontend/SoundManager.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSynth.h"
#include "platform/audio/AudioSystem.h"
#include "tests/support/HeadlessWorld.h"

namespace mc {
namespace {

// Drives a SoundManager in a headless world and judges it by the voices the audio system reports
// after a frame. The fixture wires one manager to one AudioSource; tests assign clips or music
// objects, call the manager, step the world and compare the names that sound. A step has to come
// between a call and its check, because the voices are those of the last frame. The victory tests
// follow a timed chain of music objects by game time, and another test follows the shared Instance
// across scene loads.
AudioClipPtr Clip(const std::string& name, float seconds = 0.5f) {
  return std::make_shared<AudioClip>(AudioSynth(1000).Tone(name, Waveform::Sine, 50.0f, seconds));
}

class SoundManagerTest : public testing::Test {
 protected:
  SoundManagerTest() {
    // The audio system is added before the objects, so it is in place when the source and the
    // manager are created.
    audio_ = &world_.engine.AddSystem<AudioSystem>(world_.engine);
    GameObject& object = world_.Create("SoundManager");
    player_ = &object.AddComponent<AudioSource>();
    manager_ = &object.AddComponent<SoundManager>();
    // One-shots and dialog lines go out through this source, which lets the tests stop or count
    // them on player_.
    manager_->AudioPlayer = player_->RefTo(player_);
  }

  // Names of the clips sounding after the last frame, with how many voices play each.
  std::map<std::string, int> Sounding() const {
    std::map<std::string, int> names;
    // Counting per clip name shows a clip that was started twice as 2, where a plain set of names
    // would hide it.
    for (const AudioVoice& v : audio_->Voices()) ++names[v.clip->Name()];
    return names;
  }

  // A music object whose source plays its clip while shown.
  Ref<GameObject> Music(const std::string& name, bool shown) {
    GameObject& o = world_.Create(name);
    AudioSource& source = o.AddComponent<AudioSource>();
    source.SetClip(Clip(name, 30.0f));
    source.SetLoop(true);
    source.SetPlayOnEnable(true);
    // Activity is set last, once clip, loop and play-on-enable are in place. A hidden object
    // therefore needs only to be shown for its track to start, which is how the manager's music
    // switches become audible.
    o.SetActive(shown);
    return o.GetRef();
  }

  // Declared first, so the world is built before the constructor body uses it. The pointers below
  // point at things the world owns and are not to be deleted. One step is 0.1 s.
  test::HeadlessWorld world_{0.1f};
  AudioSystem* audio_ = nullptr;
  AudioSource* player_ = nullptr;
  SoundManager* manager_ = nullptr;
};

// Pairs a play method with the member that holds its clip, so one loop can assign the clip and
// another can trigger it. The lambdas capture nothing and so convert to plain function pointers.
struct OneShotCase {
  void (*play)(SoundManager&);
  AudioClipPtr SoundManager::*clip;
  const char* name;
};

// Both one-shot tests walk this table; a new play method is covered by them only once it has a row
// here.
const OneShotCase kOneShots[] = {
    {[](SoundManager& m) { m.PlayDieSound(); }, &SoundManager::DieSound, "DieSound"},
    {[](SoundManager& m) { m.PlayFemaleDieSound(); }, &SoundManager::FemaleDieSound, "FemaleDieSound"},
    {[](SoundManager& m) { m.PlayShootSound(); }, &SoundManager::ShootSound, "ShootSound"},
    {[](SoundManager& m) { m.PlayEnemyShootSound(); }, &SoundManager::EnemyShootSound, "EnemyShootSound"},
    {[](SoundManager& m) { m.PlayEnemyLaserShootSound(); }, &SoundManager::EnemyLaserShootSound,
     "EnemyLaserShootSound"},
    {[](SoundManager& m) { m.PlayMetalHitSound(); }, &SoundManager::MetalHitSound, "MetalHitSound"},
    {[](SoundManager& m) { m.PlayMetalClankSound(); }, &SoundManager::MetalClankSound, "MetalClankSound"},
    {[](SoundManager& m) { m.PlayCarHornSound(); }, &SoundManager::CarHorn, "CarHorn"},
    {[](SoundManager& m) { m.PlayPoliceRadioChatter(); }, &SoundManager::PoliceRadioChatter, "PoliceRadioChatter"},
    {[](SoundManager& m) { m.PlayPickupSound(); }, &SoundManager::PickupSound, "PickupSound"},
    {[](SoundManager& m) { m.PlayHealthPickUpSound(); }, &SoundManager::HealthPickUpSound, "HealthPickUpSound"},
    {[](SoundManager& m) { m.PlayATMSound(); }, &SoundManager::ATMSound, "ATMSound"},
    {[](SoundManager& m) { m.PlayEnergyChargerSound(); }, &SoundManager::EnergyChargerSound, "EnergyChargerSound"},
};

TEST_F(SoundManagerTest, EachOneShotPlaysItsOwnClipOnceOnThePlayer) {
  // Every clip is assigned before the first one plays, so a method that used a neighbour's clip
  // sounds under the wrong name instead of staying silent.
  for (const OneShotCase& c : kOneShots) manager_->*c.clip = Clip(c.name);
  for (const OneShotCase& c : kOneShots) {
    c.play(*manager_);
    world_.Step();
    EXPECT_EQ(Sounding(), (std::map<std::string, int>{{c.name, 1}})) << c.name;
    // The clips last 0.5 s and a step only 0.1 s; without the stop, the previous clip would still
    // sound and the next comparison would find two names.
    player_->Stop();
  }
}

TEST_F(SoundManagerTest, AOneShotWithoutItsClipIsSkippedSilently) {
  // No clip has been assigned and the dialog arrays are empty, so this covers both a null clip and
  // a random pick from nothing.
  for (const OneShotCase& c : kOneShots) c.play(*manager_);
  manager_->PlayMaleDialog();
  manager_->PlayFemaleDialog();
  world_.Step();
  EXPECT_EQ(player_->OneShotCount(), 0u);
  EXPECT_TRUE(world_.log.Records().empty());
}

TEST_F(SoundManagerTest, DialogsPickUniformlyOverTheWholeArray) {
  manager_->MaleDialogs = {Clip("Male0"), Clip("Male1"), Clip("Male2")};
  manager_->FemaleDialogs = {Clip("Female0"), Clip("Female1")};
  // All 500 lines start before the single step below, so they are all still sounding when the
  // voices are counted. 300 picks over three clips and 200 over two both give an expected 100 per
  // clip.
  for (int i = 0; i < 300; ++i) manager_->PlayMaleDialog();
  for (int i = 0; i < 200; ++i) manager_->PlayFemaleDialog();
  world_.Step();
  std::map<std::string, int> counts = Sounding();
  for (const char* name : {"Male0", "Male1", "Male2", "Female0", "Female1"}) {
    // The spread is about 8 picks for the male lines and 7 for the female ones, so a margin of 40
    // either way leaves a uniform pick almost no chance of failing.
    EXPECT_GT(counts[name], 60) << name;  // about 100 each; a skipped first or last entry reads 0
    EXPECT_LT(counts[name], 140) << name;
  }
}

TEST_F(SoundManagerTest, FirstOfAScenePublishesItselfASecondRemovesItselfAndANewSceneTakesOver) {
  EXPECT_EQ(SoundManager::Instance.Get(), manager_);
  SoundManager& second = world_.Create("SoundManager (copy)").AddComponent<SoundManager>();
  // The reference is taken while the component still exists. After the step the plain C++
  // reference must not be used, but this one can be asked whether its target is gone.
  Ref<SoundManager> second_ref = second.RefTo(&second);
  world_.Step();
  EXPECT_FALSE(second_ref);
  EXPECT_EQ(SoundManager::Instance.Get(), manager_);

  SoundManager* next = nullptr;
  world_.engine.RegisterScene(5, "Next",
                              [&](Scene& scene) { next = &scene.CreateObject("SM").AddComponent<SoundManager>(); });
  world_.engine.LoadScene(5);
  // The build callback sets next during LoadScene itself, so the new manager is already there
  // without a step.
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(SoundManager::Instance.Get(), next);
  world_.engine.RegisterScene(6, "Silent", [](Scene&) {});
  world_.engine.LoadScene(6);
  // A scene without a manager must leave Instance empty, not pointing at the manager of the scene
  // that was unloaded.
  EXPECT_FALSE(SoundManager::Instance);
}

TEST_F(SoundManagerTest, DeathSwitchesToTheSadTrack) {
  manager_->BGM = Music("BGM", true);
  manager_->SadBGM = Music("SadBGM", false);
  // Lets the normal track get going first, so the check after PlaySadBGM proves that it was
  // stopped and not merely that the sad one started.
  world_.Step();
  manager_->PlaySadBGM();
  world_.Step();
  EXPECT_EQ(Sounding(), (std::map<std::string, int>{{"SadBGM", 1}}));
}

TEST_F(SoundManagerTest, CarMusicReplacesTheBackgroundTrack) {
  manager_->BGM = Music("BGM", true);
  world_.Step(3);
  manager_->PlayCarMusic(Clip("Radio", 20.0f));
  world_.Step();
  EXPECT_EQ(Sounding(), (std::map<std::string, int>{{"Radio", 1}}));
  manager_->PlayCarMusic(nullptr);  // no clip: the radio keeps playing
  world_.Step();
  EXPECT_EQ(Sounding(), (std::map<std::string, int>{{"Radio", 1}}));
}

class VictoryChainTest : public SoundManagerTest {
 protected:
  // Steps to `seconds` after the chain started and returns the one music object sounding then.
  std::string At(double seconds) {
    while (world_.engine.GetTime().GameTime() - start_ < seconds - 1e-6) world_.Step();
    // The loop above steps forward only, so callers have to ask for rising times. Its 1e-6 s
    // tolerance keeps rounding in the summed 0.1 s frames from adding a step.
    std::map<std::string, int> sounding = Sounding();
    if (sounding.empty()) return "";
    // "several" matches no music object's name, so two overlapping tracks fail the comparison in
    // the caller.
    return sounding.size() == 1 ? sounding.begin()->first : "several";
  }
  double start_ = 0.0;
};

TEST_F(VictoryChainTest, FanfareVictoryAndNextQuestStingThenTheNormalTrackAgain) {
  manager_->BGM = Music("BGM", true);
  manager_->MissionAccomplishedSound = Music("MissionAccomplishedSound", false);
  manager_->VictorySound = Music("VictorySound", false);
  manager_->NextQuestComingSound = Music("NextQuestComingSound", false);
  manager_->CompletionSoundTIme = 2.0f;
  // Both start at 0.3 so that the volume checks at the end can only pass if the chain raised them
  // to 1.
  for (const Ref<GameObject>& o : {manager_->MissionAccomplishedSound, manager_->VictorySound})
    o->GetComponent<AudioSource>()->SetVolume(0.3f);
  world_.Step();
  start_ = world_.engine.GetTime().GameTime();
  manager_->MissionAccomplished();

  // 4 s, then CompletionSoundTIme, then 1.7 s.
  const std::pair<double, const char*> expected[] = {
      {0.1, "MissionAccomplishedSound"},
      {3.9, "MissionAccomplishedSound"},
      {4.1, "VictorySound"},
      {5.9, "VictorySound"},
      {6.1, "NextQuestComingSound"},
      {7.6, "NextQuestComingSound"},
      {7.8, "BGM"},
  };
  // The switches fall at 4.0, 6.0 and 7.7 s, and each is probed shortly before and after: 3.9 and
  // 4.1, 5.9 and 6.1, 7.6 and 7.8.
  for (const auto& [time, name] : expected) EXPECT_EQ(At(time), name) << "at " << time << " s";
  EXPECT_FLOAT_EQ(manager_->MissionAccomplishedSound->GetComponent<AudioSource>()->Volume(), 1.0f);
  EXPECT_FLOAT_EQ(manager_->VictorySound->GetComponent<AudioSource>()->Volume(), 1.0f);
}

TEST_F(VictoryChainTest, MissingLinksAreSkippedAndTheNormalTrackStillReturns) {
  manager_->BGM = Music("BGM", true);
  manager_->CompletionSoundTIme = 1.0f;
  world_.Step();
  start_ = world_.engine.GetTime().GameTime();
  manager_->MissionAccomplished();
  EXPECT_EQ(At(0.1), "");
  // Missing objects do not shorten the chain: 4 + 1 + 1.7 gives 6.7 s, so 6.6 is still silent and
  // 6.8 has the normal track back.
  EXPECT_EQ(At(6.6), "");
  EXPECT_EQ(At(6.8), "BGM");
}

}  // namespace
}  // namespace mc
