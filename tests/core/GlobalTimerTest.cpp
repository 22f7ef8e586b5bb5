// The cross-scene countdown through the real scenes: its text, game time, the unlock, one timer over scene
// loads, the badge's place per scene, and the secret-mode scene changes.
#include "core/GlobalTimer.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Systems.h"
#include "content/FrontScenes.h"
#include "content/Scenes.h"
#include "content/SecretModeScene.h"
#include "core/ScrectModTimerHide.h"
#include "core/ScrectModTimerShow.h"
#include "frontend/MainMenu.h"
#include "frontend/QuenvaryDataManager.h"
#include "platform/audio/AudioSource.h"
#include "services/FbAnalytics.h"
#include "platform/render/NullRenderDevice.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/support/HeadlessWorld.h"

namespace mc {
namespace {

// The first test checks the countdown's text by itself, and the others run the real scenes without
// a display. Their fixture installs the systems and scenes, and StartInMenu puts a countdown into
// the remote record and loads the menu. Each test then steps time, clicks buttons or changes
// scene. Results are read from the visible objects, the stored preferences and the analytics names
// that the fixture collects.
TEST(GlobalTimerText, ShowsMinutesAndSecondsOnlyAndNeverBelowZero) {
  struct Case {
    float seconds;
    const char* text;
  };
  // Hours are dropped: 3725 s is 62 min 5 s, and 62 leaves 2 after a full hour, so the text is
  // 02:05. Fractions are cut and not rounded, so 59.99 stays at 00:59.
  for (const Case& c : {Case{125.7f, "02:05"}, Case{3725.0f, "02:05"}, Case{600.0f, "10:00"}, Case{59.99f, "00:59"},
                        Case{0.0f, "00:00"}, Case{-3.0f, "00:00"}})
    EXPECT_EQ(GlobalTimer::FormatCountdown(c.seconds), c.text) << c.seconds;
}

// The content scenes with a remote record whose countdown is `seconds`; the menu is where it starts.
class GlobalTimerWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    // Systems and scenes have to be in place before a scene is loaded. The null render device lets
    // the scenes run without drawing.
    InstallSystems(engine(), std::make_shared<NullRenderDevice>());
    RegisterScenes(engine());
    engine().AnalyticsLogged.Add([this](const std::string& name) { analytics_.push_back(name); });
  }

  // A preference that should look like the work of an earlier run is set before this call, so that
  // the timer finds it at its start.
  void StartInMenu(int seconds) {
    QuenvaryDataManager& data = engine().CreateObject("QuenvaryDataManager").AddComponent<QuenvaryDataManager>();
    data.serverGameData.SecretModeTimer = seconds;
    engine().CreateObject("FbAnalytics").AddComponent<FbAnalytics>();
    world_.Step();
    data.serverGameData.SecretModeTimer = seconds;  // after its own start-up read the built-in record
    engine().LoadScene(kMainMenuSceneIndex);
    world_.Step();
  }

  Engine& engine() { return world_.engine; }
  GlobalTimer& Timer() {
    GlobalTimer* timer = GlobalTimer::Instance.Get();
    EXPECT_NE(timer, nullptr);
    return *timer;
  }
  // A missing object counts as not shown. So does an active object under an inactive parent,
  // because the whole hierarchy is asked.
  bool Shown(std::string_view name) {
    GameObject* o = engine().FindObject(name, true);
    return o && o->ActiveInHierarchy();
  }
  std::string BadgeText() { return Timer().TimerText->GetText(); }
  int Count(const std::string& name) const {
    return static_cast<int>(std::count(analytics_.begin(), analytics_.end(), name));
  }

  // Declared before world_, so it is destroyed after the engine whose callback writes into it.
  std::vector<std::string> analytics_;
  test::HeadlessWorld world_;
};

TEST_F(GlobalTimerWorld, CountsDownInGameTimeAndStandsStillWhileTimeIsStopped) {
  StartInMenu(125);
  EXPECT_TRUE(Shown("TimerImage"));
  // 125 - 9.5 leaves 115.5 s, which reads 01:55. The half second keeps the reading away from a
  // change of digit, so the short time used by the start-up steps does not matter.
  world_.StepSeconds(9.5);
  EXPECT_EQ(BadgeText(), "01:55");
  // At scale 0 the 30 s add nothing to game time. The next second at scale 1 then takes the badge
  // from 01:55 to 01:54.
  engine().SetTimeScale(0.0f);
  world_.StepSeconds(30.0);
  EXPECT_EQ(BadgeText(), "01:55");
  engine().SetTimeScale(1.0f);
  world_.StepSeconds(1.0);
  EXPECT_EQ(BadgeText(), "01:54");
}

TEST_F(GlobalTimerWorld, AtZeroItUnlocksTheSecretModeForGoodSilencesEverySoundAndTheMenuTakesThePlayerThere) {
  StartInMenu(20);
  // 19.8 s stops just short of the 20 s countdown, and the further 0.3 s carries it past zero.
  world_.StepSeconds(19.8);
  EXPECT_FALSE(Shown("ModeUnlockedScreen")) << Timer().currentGlobalTimer;
  EXPECT_EQ(engine().Prefs().GetInt("SecretModeUnlocked"), 0);
  world_.StepSeconds(0.3);
  EXPECT_TRUE(Shown("ModeUnlockedScreen"));
  EXPECT_FALSE(Shown("TimerImage"));
  EXPECT_EQ(engine().Prefs().GetInt("SecretModeUnlocked"), 1);
  EXPECT_EQ(Count("SM_TC"), 1);
  for (AudioSource* source : engine().FindAll<AudioSource>(true)) EXPECT_FALSE(source->Enabled());
  // Five more seconds past zero must not log the event or unlock again.
  world_.StepSeconds(5.0);
  EXPECT_EQ(Count("SM_TC"), 1);

  ASSERT_TRUE(engine().FindObject("PlaySecretModeButton", true)->GetComponent<Button>()->Click());
  EXPECT_TRUE(Shown("SecretLoadingScreen"));
  // The click puts up the loading screen first and the scene changes later, so the test gives it
  // half a second before asking for the active scene.
  world_.StepSeconds(0.5);
  ASSERT_NE(engine().ActiveScene(), nullptr);
  EXPECT_EQ(engine().ActiveScene()->Index(), kSecretModeSceneIndex);
  EXPECT_FALSE(Shown("SecretLoadingScreen"));
  EXPECT_EQ(Count("GP_TO_SM"), 1);
  EXPECT_FALSE(Shown("TimerImage"));
}

TEST_F(GlobalTimerWorld, OnceUnlockedTheMenusModeScreenOpensTheSecretModeScene) {
  StartInMenu(20);
  world_.StepSeconds(20.2);
  ASSERT_TRUE(Shown("ModeUnlockedScreen"));
  // This button closes the unlock screen and leaves the player in the menu, so the secret mode is
  // then entered through the mode selection.
  ASSERT_TRUE(engine().FindObject("ModeUnlockedOkButton", true)->GetComponent<Button>()->Click());
  EXPECT_FALSE(Shown("ModeUnlockedScreen"));
  MainMenu* menu = MainMenu::Instance.Get();
  ASSERT_NE(menu, nullptr);
  menu->SwitchToModeSelection();
  EXPECT_FALSE(menu->SecretModeLock->ActiveSelf());
  menu->SwitchToSecretMode();
  // The menu's own route gets 8 s to reach the scene, against half a second for the unlock
  // screen's button.
  world_.StepSeconds(8.0);
  ASSERT_NE(engine().ActiveScene(), nullptr);
  EXPECT_EQ(engine().ActiveScene()->Index(), kSecretModeSceneIndex);
  EXPECT_EQ(GlobalTimer::Instance.Get()->IsTimerStop, true);
}

TEST_F(GlobalTimerWorld, ACountdownOfZeroFromTheRemoteDataDoesNotUnlockOnTheFirstFrame) {
  StartInMenu(0);
  world_.StepSeconds(1.0);
  EXPECT_FALSE(Shown("ModeUnlockedScreen"));
  EXPECT_EQ(engine().Prefs().GetInt("SecretModeUnlocked"), 0);
  // The zero was replaced by a long countdown: more than 500 s are left after one second. The log
  // line tells that the remote value was refused.
  EXPECT_GT(Timer().currentGlobalTimer, 500.0f);
  EXPECT_TRUE(world_.log.Contains("SecretModeTimer 0 is not a countdown"));
}

TEST_F(GlobalTimerWorld, OnceUnlockedALaterRunShowsNoBadgeAndNeverCounts) {
  // Stored before the timer exists, as if an earlier run had unlocked the mode.
  engine().Prefs().SetInt("SecretModeUnlocked", 1);
  StartInMenu(20);
  world_.StepSeconds(25.0);
  EXPECT_FALSE(Shown("TimerImage"));
  EXPECT_FALSE(Shown("ModeUnlockedScreen"));
  EXPECT_EQ(Count("SM_TC"), 0);
  // A running countdown of 20 would have passed zero within the 25 s, so an unchanged 20 shows
  // that it never started.
  EXPECT_FLOAT_EQ(Timer().currentGlobalTimer, 20.0f);
}

TEST_F(GlobalTimerWorld, OneTimerRunsOnOverSceneLoadsAndTheBadgeMovesToEachScenesAnchor) {
  StartInMenu(300);
  // Kept to compare identity after the scene change: the same object must go on, not a new one
  // with a copied time.
  GlobalTimer* first = &Timer();
  world_.StepSeconds(1.2);
  const RectTransform* badge = Timer().TimerImage->Owner().GetComponent<RectTransform>();
  const Vec2 in_menu = badge->AnchoredPosition();
  world_.StepSeconds(10.0);
  engine().LoadScene(kSecretModeSceneIndex);
  world_.StepSeconds(1.2);
  EXPECT_EQ(GlobalTimer::Instance.Get(), first);
  EXPECT_EQ(engine().FindAll<GlobalTimer>(true).size(), 1u);
  EXPECT_NE(badge->AnchoredPosition(), in_menu);
  // 300 - 1.2 - 10 - 1.2 leaves 287.6 s, which is 04:47. A timer restarted by the load would read
  // close to 05:00.
  EXPECT_EQ(BadgeText(), "04:47");
}

TEST_F(GlobalTimerWorld, ScreensHideTheBadgeWhileUpAndBringItBack) {
  StartInMenu(300);
  GameObject& screen = engine().CreateObject("SomeScreen");
  // Switched off before the component is added, so the hiding comes from SetActive(true), as when
  // a screen opens.
  screen.SetActive(false);
  screen.AddComponent<ScrectModTimerHide>();
  screen.SetActive(true);
  EXPECT_FALSE(Shown("TimerImage"));
  screen.SetActive(false);
  EXPECT_TRUE(Shown("TimerImage"));
  // With this preference at 1, closing the screen leaves the badge hidden.
  engine().Prefs().SetInt("OpenScrectBtn", 1);
  screen.SetActive(true);
  screen.SetActive(false);
  EXPECT_FALSE(Shown("TimerImage"));
  GameObject& other = engine().CreateObject("OtherScreen");
  // The object is already active, so adding the component is enough to show the badge, even with
  // the preference still at 1.
  other.AddComponent<ScrectModTimerShow>();
  EXPECT_TRUE(Shown("TimerImage"));
}

TEST_F(GlobalTimerWorld, TheSecretModesPauseStopsTimeAndItsButtonsLeaveForTheCityOrHome) {
  StartInMenu(300);
  engine().LoadScene(kSecretModeSceneIndex);
  world_.Step();
  ASSERT_TRUE(engine().FindObject("SecretPauseButton", true)->GetComponent<Button>()->Click());
  EXPECT_TRUE(Shown("SecretPauseScreen"));
  EXPECT_EQ(engine().GetTime().TimeScale(), 0.0f);
  // The pause left the time scale at 0. Leaving has to set it back to 1, or the menu would start
  // with its game time frozen.
  ASSERT_TRUE(engine().FindObject("SecretHomeButton", true)->GetComponent<Button>()->Click());
  world_.StepSeconds(0.5);
  EXPECT_EQ(engine().ActiveScene()->Index(), kMainMenuSceneIndex);
  EXPECT_EQ(engine().GetTime().TimeScale(), 1.0f);
  EXPECT_FALSE(Shown("SecretPauseScreen"));
  EXPECT_EQ(Count("SM_TO_HM"), 1);
}

}  // namespace
}  // namespace mc
