// The forced interstitial: the game-time interval, the real-time 3-2-1 while play is stopped, the ad or the
// no-ad window, and the countdown starting over after either button.
#include "services/AdManager.h"

#include <gtest/gtest.h>

#include "core/PlayerPrefsKeys.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AdsManagerWrapper.h"
#include "tests/support/StepUntil.h"

namespace mc {
namespace {

class AdManagerTest : public testing::Test {
 protected:
  // Builds the scene in dependency order. With local ads, the wrapper is initialised and an
  // interstitial is loaded before the manager exists, so the tests never wait on a load. Without
  // them no wrapper is created at all, which is the no-ad case.
  void Build(bool with_local_ads) {
    if (with_local_ads) {
      Settings& settings = world_.engine.GetSettings();
      settings.Set("ads.network", "local");
      settings.Set("ads.local.latency_s", "0");
      settings.Set("ads.local.interstitial_s", "60");
      AdsManagerWrapper& ads = world_.Create("Ads").AddComponent<AdsManagerWrapper>();
      ads.interstitialAdUnitId = {"fake-inter-a"};
      ads.initialize(true);
      ASSERT_TRUE(test::StepUntil(world_, [&] { return ads.IsInterstitialAvailable(); }));
    }
    GameObject& o = world_.Create("AdManager");
    manager_ = &o.AddComponent<AdManager>();
    // Each window starts inactive, so a later Shown() can only be true because the manager opened
    // it.
    auto window = [this](const char* name) {
      GameObject& w = world_.Create(name);
      w.SetActive(false);
      return w.GetRef();
    };
    manager_->WaitingForAdWindow = window("WaitingForAdWindow");
    manager_->NoAdToDisplayWindow = window("NoAdToDisplayWindow");
    manager_->TapToContinueWindow = window("TapToContinueWindow");
    manager_->BGB = window("BGB");
    Text& text = world_.Create("AdTimeText").AddComponent<Text>();
    manager_->timeText = RefOf(text);
    // The manager's start runs by the end of this step, after its windows and text have been
    // assigned.
    world_.Step();
  }
  // An unset reference counts as not shown.
  bool Shown(const Ref<GameObject>& o) { return o && o->ActiveSelf(); }
  std::string Countdown() { return manager_->timeText->GetText(); }
  double GameTime() { return world_.engine.GetTime().GameTime(); }

  // Steps are 0.05 s, so the 120 s interval takes 2400 frames and StepSeconds(0.2) takes four.
  test::HeadlessWorld world_{0.05f};
  AdManager* manager_ = nullptr;
};

TEST_F(AdManagerTest, TheForcedAdComesAfterItsIntervalOfGameTimeWithARealTimeCountdown) {
  Build(true);
  const double start = GameTime();
  // The tolerance leaves room for the frame that Build has already stepped.
  EXPECT_NEAR(AdManager::TimeToDisplayAd, 120.0f, 0.1f);
  // A paused stretch does not count.
  world_.engine.SetTimeScale(0.0f);
  // Game time stands still here. The loop below measures game time, so these 30 s must not bring
  // the window any closer.
  world_.StepSeconds(30.0);
  world_.engine.SetTimeScale(1.0f);
  while (GameTime() - start < 119.9) world_.Step();
  EXPECT_FALSE(Shown(manager_->WaitingForAdWindow));
  // Goes from about 119.9 s to 120.1 s, just across the interval.
  world_.StepSeconds(0.2);
  ASSERT_TRUE(Shown(manager_->WaitingForAdWindow));
  EXPECT_FALSE(manager_->CountdownRunning());
  // With game time stopped, the 3-2-1 below can only advance on real time.
  EXPECT_EQ(world_.engine.GetTime().TimeScale(), 0.0f);
  EXPECT_EQ(Countdown(), "SHOWING AD IN : 3");
  world_.StepSeconds(1.0);
  EXPECT_EQ(Countdown(), "SHOWING AD IN : 2");
  world_.StepSeconds(1.0);
  EXPECT_EQ(Countdown(), "SHOWING AD IN : 1");
  world_.StepSeconds(1.0);
  EXPECT_EQ(Countdown(), "SHOWING AD");
  // The ad follows shortly after the last text, not in the same frame.
  world_.StepSeconds(0.35);
  AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get();
  ASSERT_NE(ads, nullptr);
  EXPECT_EQ(ads->OnScreen(), "interstitial");
  EXPECT_TRUE(Shown(manager_->BGB));

  ads->Network()->CloseFullScreen();
  ASSERT_TRUE(test::StepUntil(world_, [&] { return Shown(manager_->TapToContinueWindow); }));
  EXPECT_FALSE(Shown(manager_->BGB));
  EXPECT_FALSE(Shown(manager_->WaitingForAdWindow));
  EXPECT_EQ(Countdown(), "");

  // The key is compared with its earlier value because the manager's start has already flipped it
  // once.
  const int alternate = world_.engine.Prefs().GetInt(PlayerPrefsKeys::kAlternateAd);
  manager_->TapToContinue();
  EXPECT_NE(world_.engine.Prefs().GetInt(PlayerPrefsKeys::kAlternateAd), alternate);
  EXPECT_FALSE(Shown(manager_->TapToContinueWindow));
  EXPECT_EQ(world_.engine.GetTime().TimeScale(), 1.0f);
  EXPECT_TRUE(manager_->CountdownRunning());
  // No frame has run since the button, so the full interval is expected exactly.
  EXPECT_FLOAT_EQ(AdManager::TimeToDisplayAd, 120.0f);
}

TEST_F(AdManagerTest, WithoutAnAdTheNoAdWindowShowsAndTheCountdownStartsOver) {
  Build(false);
  world_.StepSeconds(120.1);
  ASSERT_TRUE(Shown(manager_->WaitingForAdWindow));
  // Covers the three one-second counts and the short wait that follows them.
  world_.StepSeconds(3.4);
  EXPECT_FALSE(Shown(manager_->WaitingForAdWindow));
  ASSERT_TRUE(Shown(manager_->NoAdToDisplayWindow));
  world_.StepSeconds(10.0);  // play stays stopped behind the window
  EXPECT_TRUE(Shown(manager_->NoAdToDisplayWindow));

  manager_->NoAdsToDisplayBack();
  EXPECT_FALSE(Shown(manager_->NoAdToDisplayWindow));
  EXPECT_EQ(world_.engine.GetTime().TimeScale(), 1.0f);
  // 119.0 s and then 1.1 s bracket the interval: still closed at 119, open by 120.1. Time left
  // over from the first round would open the window too early.
  world_.StepSeconds(119.0);
  EXPECT_FALSE(Shown(manager_->WaitingForAdWindow));
  world_.StepSeconds(1.1);
  EXPECT_TRUE(Shown(manager_->WaitingForAdWindow));
}

TEST_F(AdManagerTest, TheTimerSwitchHoldsTheCountdownAndEachStartFlipsTheAlternateKey) {
  // Must be set before Build, where the manager's start reads the key: 1 makes Alternate() true
  // and is stored back as 0.
  world_.engine.Prefs().SetInt(PlayerPrefsKeys::kAlternateAd, 1);
  Build(false);
  EXPECT_TRUE(manager_->Alternate());
  EXPECT_EQ(world_.engine.Prefs().GetInt(PlayerPrefsKeys::kAlternateAd), 0);
  // Passing true holds the countdown, so even 200 s, well past the 120 s interval, opens nothing.
  manager_->setAdTimer(true);
  world_.StepSeconds(200.0);
  EXPECT_FALSE(Shown(manager_->WaitingForAdWindow));
  manager_->setAdTimer(false);
  world_.StepSeconds(120.1);
  EXPECT_TRUE(Shown(manager_->WaitingForAdWindow));
}

}  // namespace
}  // namespace mc
