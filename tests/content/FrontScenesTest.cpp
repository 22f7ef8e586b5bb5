// The front-end scenes run headless with the run's systems: start-up, splash and menu in order, the splash
// music's life, the play button's loader, and the sound players other scenes build.
#include "content/FrontScenes.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Systems.h"
#include "content/Scenes.h"
#include "content/Sounds.h"
#include "core/DeletePreviousData.h"
#include "core/GameEconomy.h"
#include "core/PlayerPrefsKeys.h"
#include "frontend/MusiceDonotDestroy.h"
#include "frontend/QuenvaryDataManager.h"
#include "frontend/SFXPlayer.h"
#include "frontend/SoundManager.h"
#include "frontend/SplashBGM.h"
#include "frontend/SplashScript.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/NullRenderDevice.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/FbAnalytics.h"
#include "tests/support/HeadlessWorld.h"

namespace mc {
namespace {

namespace keys = PlayerPrefsKeys;

// Each test gets its own fixture, hence its own world and empty records. The callbacks set up here
// write down the scenes loaded, the analytics names logged and the number of gameplay builds; the
// tests drive the world and read these records back.
class FrontScenesTest : public testing::Test {
 protected:
  FrontScenesTest() {
    InstallSystems(engine(), std::make_shared<NullRenderDevice>());
    RegisterScenes(engine());
    // The gameplay scene is someone else's content; a marker stands in for it.
    engine().RegisterScene(kGameplaySceneIndex, "Gameplay", [this](Scene& scene) {
      // Counted so that the play test can tell one build of the gameplay scene from two.
      ++gameplay_builds_;
      BuildFrontCamera(scene, Vec4(0.0f, 0.0f, 0.0f, 1.0f));
    });
    // Both listeners are attached before a test loads its first scene, so that scene is recorded
    // too.
    engine().SceneLoaded.Add([this](Scene& scene) { loaded_.push_back(scene.Index()); });
    engine().AnalyticsLogged.Add([this](const std::string& name) { analytics_.push_back(name); });
  }

  Engine& engine() { return world_.engine; }
  int ActiveIndex() { return engine().ActiveScene()->Index(); }
  // Steps until the given scene is active, at most `seconds`; false if it never came.
  bool StepUntilScene(int index, double seconds) {
    // The scene is checked before each step, so nothing is stepped if it is already active. With a
    // step of 1/30 s, a limit of 0.3 s allows about nine steps. The index is read again afterwards
    // because the last step may be the one that brings the scene.
    for (double t = 0.0; t < seconds && ActiveIndex() != index; t += world_.dt) world_.Step();
    return ActiveIndex() == index;
  }
  bool Logged(const std::string& name) const {
    return std::find(analytics_.begin(), analytics_.end(), name) != analytics_.end();
  }

  std::vector<int> loaded_;
  std::vector<std::string> analytics_;
  int gameplay_builds_ = 0;
  // Declared last, so it is destroyed first: the engine holds callbacks that write to the records
  // above, and those must still exist while it goes down.
  test::HeadlessWorld world_{1.0f / 30.0f};
};

TEST_F(FrontScenesTest, StartUpHandsOverToTheSplashWhichLoadsTheMainMenu) {
  engine().LoadScene(kConsentSceneIndex);

  // The store is set up as the first scene activates, the version check before the defaults.
  GameObject* store = engine().FindObject("GameEconomy");
  ASSERT_NE(store, nullptr);
  // Asserted, not just expected, because the next two checks index components 0 and 1.
  ASSERT_EQ(store->Components().size(), 2u);
  EXPECT_NE(dynamic_cast<DeletePreviousData*>(store->Components()[0].get()), nullptr);
  EXPECT_NE(dynamic_cast<GameEconomy*>(store->Components()[1].get()), nullptr);
  EXPECT_TRUE(engine().Prefs().HasKey(keys::kCurrentVersion));
  EXPECT_EQ(engine().Prefs().GetInt(keys::kFirstTimeInitialize), 1);
  ASSERT_TRUE(FbAnalytics::Instance);
  // Living in the persistent scene is what lets the instance still be there when the menu is up,
  // which is checked at the end.
  EXPECT_EQ(&FbAnalytics::Instance->Owner().GetScene(), &engine().PersistentScene());

  // A first start waits on the terms panel.
  world_.Step();
  GameObject* panel = engine().FindObject("TermsPanel");
  ASSERT_NE(panel, nullptr);
  // Longer than the 7 s the accepted path takes, so still being here shows that the countdown does
  // not begin until the button is clicked.
  world_.StepSeconds(12.0);
  EXPECT_EQ(ActiveIndex(), kConsentSceneIndex);
  ASSERT_TRUE(engine().FindObject("AcceptButton")->GetComponent<Button>()->Click());
  EXPECT_FALSE(panel->ActiveSelf());
  // 1 s to the ad network start, 6 s more to the splash.
  world_.StepSeconds(6.9);
  EXPECT_EQ(ActiveIndex(), kConsentSceneIndex);
  ASSERT_TRUE(StepUntilScene(kSplashSceneIndex, 0.3));
  world_.Step();
  EXPECT_TRUE(Logged("SplashScreen"));
  ASSERT_TRUE(QuenvaryDataManager::Instance);
  auto* line = engine().FindObject("TimepassText")->GetComponent<Text>();
  EXPECT_EQ(line->GetText(), "ROBOTS READY TO FIGHT");
  // The splash music is the synthesised loop, playing on an object that outlives the splash.
  GameObject* music = engine().FindObject("SplashBGM");
  ASSERT_NE(music, nullptr);
  // A Ref can be tested after its object is destroyed. The raw pointer cannot, so it must not be
  // used once the menu has loaded.
  Ref<GameObject> music_ref = music->GetRef();
  ASSERT_NE(music->GetComponent<SplashBGM>(), nullptr);
  EXPECT_EQ(music->GetComponent<MusiceDonotDestroy>()->whenDestroy, kMainMenuSceneIndex);
  AudioSource* source = music->GetComponent<AudioSource>();
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_TRUE(source->Loop());
  EXPECT_EQ(source->Clip(), Sounds::SplashMusic());
  EXPECT_EQ(&music->GetScene(), &engine().PersistentScene());
  // Read as 0 here and as 1 once the menu is active, which places the change within the splash's
  // run.
  EXPECT_EQ(engine().Prefs().GetInt(keys::kGameStartAds), 0);

  // The same bracketing as before: still the splash after 6 s, the menu within the next 0.6 s.
  world_.StepSeconds(6.0);
  EXPECT_EQ(ActiveIndex(), kSplashSceneIndex);
  EXPECT_TRUE(music_ref);
  ASSERT_TRUE(StepUntilScene(kMainMenuSceneIndex, 0.6));
  EXPECT_EQ(engine().Prefs().GetInt(keys::kGameStartAds), 1);
  // One frame of the menu runs before the music's reference is tested.
  world_.Step();
  EXPECT_FALSE(music_ref);  // the main menu ends the splash music

  // Comparing the whole list also catches a scene loaded twice or out of order.
  EXPECT_EQ(loaded_, (std::vector<int>{kConsentSceneIndex, kSplashSceneIndex, kMainMenuSceneIndex}));
  EXPECT_TRUE(FbAnalytics::Instance);
  EXPECT_TRUE(QuenvaryDataManager::Instance);
  EXPECT_EQ(std::count(analytics_.begin(), analytics_.end(), "SplashScreen"), 1);
  EXPECT_FALSE(world_.log.Contains("Exception"));
}

TEST_F(FrontScenesTest, EachSceneHasACameraWithABackgroundAndAListener) {
  // Scenes are loaded directly, without waiting for one to lead to the next. A single step each is
  // too short for the timed hand-overs to interfere.
  for (int index : {kConsentSceneIndex, kSplashSceneIndex, kMainMenuSceneIndex}) {
    engine().LoadScene(index);
    world_.Step();
    GameObject* camera = engine().FindWithTag("MainCamera");
    ASSERT_NE(camera, nullptr) << index;
    EXPECT_EQ(camera->GetComponent<Camera>()->ClearFlags(), CameraClear::SolidColor) << index;
    EXPECT_TRUE(AudioSystem::Of(engine())->Audible()) << index;
  }
}

TEST_F(FrontScenesTest, PlayLeadsThroughTheCataloguesAndModesIntoTheGameplaySceneOnce) {
  // Written before the menu loads, so the value is in place whenever the scene reads it.
  engine().Prefs().SetInt(keys::kFirstTimeCutScenePlayed, 1);
  engine().LoadScene(kMainMenuSceneIndex);
  world_.Step();
  GameObject* overlay = engine().FindObject("LoadingOverlay", true);
  ASSERT_NE(overlay, nullptr);
  EXPECT_FALSE(overlay->ActiveSelf());
  // Looks the button up afresh on each call, since three presses in a row use the same name on
  // successive screens. A missing object, a missing Button and a refused click all give false.
  auto click = [this](const char* name) {
    GameObject* o = engine().FindObject(name);
    if (!o) return false;
    Button* button = o->GetComponent<Button>();
    return button && button->Click();
  };
  ASSERT_TRUE(click("PlayButton"));
  ASSERT_TRUE(click("SelectButton"));  // robot
  ASSERT_TRUE(click("SelectButton"));  // car
  ASSERT_TRUE(click("SelectButton"));  // animal
  ASSERT_TRUE(click("StoryModeButton"));
  EXPECT_TRUE(overlay->ActiveSelf());
  EXPECT_EQ(overlay->GetComponent<SplashScript>()->DefaultSceneIndex, kGameplaySceneIndex);
  world_.StepSeconds(2.0);
  // This press comes 2 s into the loader's roughly 6 s. Were the sequence to restart, the scene
  // would come at about 8 s and the wait below, which ends at about 6.6 s, would fail.
  EXPECT_TRUE(click("StoryModeButton"));  // pressed again while loading: the sequence runs on
  EXPECT_EQ(engine().FindObject("TimepassText")->GetComponent<Text>()->GetText(), "ARE YOU READY?");

  world_.StepSeconds(4.0);
  EXPECT_EQ(ActiveIndex(), kMainMenuSceneIndex);
  ASSERT_TRUE(StepUntilScene(kGameplaySceneIndex, 0.6));
  // Leaves time for a second load to show up in the count.
  world_.StepSeconds(1.0);
  EXPECT_EQ(gameplay_builds_, 1);
  EXPECT_EQ(loaded_.back(), kGameplaySceneIndex);
  for (const char* name : {"MainMenu", "RobotSelect", "AnimalSelect", "ModeSelect"}) EXPECT_TRUE(Logged(name)) << name;
}

// The sound players the gameplay scene builds from the game's sound set.
TEST_F(FrontScenesTest, SoundPlayersComeWithEveryClipAndOnlyTheNormalTrackPlaying) {
  // The scene builder fills this local through a reference, so scene 9 may be loaded only while
  // the test body runs.
  SoundPlayers players;
  engine().RegisterScene(9, "Sound", [&](Scene& scene) {
    BuildFrontCamera(scene, Vec4(0.0f, 0.0f, 0.0f, 1.0f));
    players = BuildSoundPlayers(scene);
  });
  engine().LoadScene(9);
  world_.Step();
  SoundManager* manager = players.soundManager;
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(SoundManager::Instance.Get(), manager);
  ASSERT_NE(players.sfxPlayer, nullptr);
  EXPECT_EQ(SFXPlayer::Instance.Get(), players.sfxPlayer);

  // The peak must lie above 0.05, which rules out a near-silent clip, and must not pass 1.0. The
  // null check is an assertion because the lines after it dereference the clip.
  for (const AudioClipPtr& clip :
       {manager->DieSound, manager->FemaleDieSound, manager->ShootSound, manager->EnemyShootSound,
        manager->MetalHitSound, manager->CarHorn, manager->EnemyLaserShootSound, manager->PoliceRadioChatter,
        manager->PickupSound, manager->HealthPickUpSound, manager->MetalClankSound, manager->ATMSound,
        manager->EnergyChargerSound, players.sfxPlayer->LightningAttackSound, players.sfxPlayer->GroundSmashSound}) {
    ASSERT_NE(clip, nullptr);
    EXPECT_FALSE(clip->Empty()) << clip->Name();
    EXPECT_GT(clip->Peak(), 0.05f) << clip->Name();
    EXPECT_LE(clip->Peak(), 1.0f) << clip->Name();
  }
  EXPECT_GE(manager->MaleDialogs.size(), 1u);
  EXPECT_GE(manager->FemaleDialogs.size(), 1u);
  // The duration is narrowed to float to match the precision of the stored time. A value such as
  // 2.1 changes by about 1e-7 on the way, far more than EXPECT_DOUBLE_EQ tolerates.
  EXPECT_DOUBLE_EQ(manager->CompletionSoundTIme, static_cast<float>(Sounds::VictoryFanfare()->Duration()));

  ASSERT_TRUE(manager->BGM);
  AudioSource* bgm = manager->BGM->GetComponent<AudioSource>();
  EXPECT_TRUE(bgm->IsPlaying());
  EXPECT_TRUE(bgm->Loop());
  // These players must exist yet start inactive, so that they add nothing to the voices listed
  // below.
  for (const Ref<GameObject>& o :
       {manager->SadBGM, manager->NextQuestComingSound, manager->MissionAccomplishedSound, manager->VictorySound}) {
    ASSERT_TRUE(o);
    EXPECT_FALSE(o->ActiveSelf()) << o->Name();
  }

  manager->PlayShootSound();
  players.sfxPlayer->PlayGroundSmashSound();
  world_.Step();
  std::vector<std::string> sounding;
  for (const AudioVoice& v : AudioSystem::Of(engine())->Voices()) sounding.push_back(v.clip->Name());
  // Sorted so that the check does not depend on the order of the voices. The exact match then
  // fails on an extra voice as well as on a missing one.
  std::sort(sounding.begin(), sounding.end());
  EXPECT_EQ(sounding, (std::vector<std::string>{"GameplayMusic", "GroundSmash", "Shot"}));
}

}  // namespace
}  // namespace mc
