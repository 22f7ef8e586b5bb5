// The ad wrapper over the local house-ad network with scripted outcomes, and over the network that never
// fills: initialise first, id failover, banner replacement, the next-frame reward and the facade.
#include "services/AdsManagerWrapper.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "services/PellimorAdsHelperClass.h"
#include "tests/support/StepUntil.h"

namespace mc {
namespace {

// Runs the wrapper against a scripted network. Tests script outcomes by unit id, drive frames
// through world_, and then read the network's history to see which requests were made.
class AdsWrapperTest : public testing::Test {
 protected:
  // The local network answering at once; a rewarded clip plays for `play_s` real seconds.
  AdsManagerWrapper& Make(const std::string& network = "local", const std::string& play_s = "0") {
    // The settings are in place before the component is created and first stepped, so the wrapper
    // picks its network from them.
    Settings& settings = world_.engine.GetSettings();
    settings.Set("ads.network", network);
    settings.Set("ads.local.latency_s", "0");
    settings.Set("ads.local.play_s", play_s);
    settings.Set("ads.local.interstitial_s", "60");
    settings.Set("ads.debug", "true");
    GameObject& o = world_.Create("AdsManagerWrapper");
    AdsManagerWrapper& ads = o.AddComponent<AdsManagerWrapper>();
    ads.interstitialAdUnitId = {"fake-inter-a", "fake-inter-b", "fake-inter-c"};
    ads.RewardedAdUnitId = {"fake-reward-a", "fake-reward-b"};
    ads.BannerAdUnitId = {"fake-banner-a"};
    // Network() is used by the helpers below, so the wrapper gets its first frame here.
    // Initialisation is left to the test, which can still change outcomes or ids first.
    world_.Step();
    return ads;
  }
  // Applies to loads answered from now on; an ad that is already loaded stays usable.
  void Outcome(AdsManagerWrapper& ads, const std::string& id, AdOutcome outcome) {
    LocalAdNetworkControl::SetOutcome(*ads.Network(), id, outcome);
  }
  std::vector<std::string> History(AdsManagerWrapper& ads) { return LocalAdNetworkControl::History(*ads.Network()); }
  // Compares whole entries, so "destroy:banner:x" is not counted as "banner:x".
  int Count(AdsManagerWrapper& ads, const std::string& entry) {
    auto h = History(ads);
    return static_cast<int>(std::count(h.begin(), h.end(), entry));
  }
  // The first loads are requested as part of initialising, so outcomes meant for them must be set
  // before this call.
  bool Init(AdsManagerWrapper& ads) {
    ads.initialize(true);
    return test::StepUntil(world_, [&] { return ads.GetInitSucceed(); });
  }
  // Steps a few frames so answers already posted arrive.
  void Settle() {
    // The short sleeps let at least 40 ms of real time pass over the 20 frames, since stepping
    // alone advances only the simulated clock.
    for (int i = 0; i < 20; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      world_.Step();
    }
  }

  test::HeadlessWorld world_;
};

TEST_F(AdsWrapperTest, NothingLoadsOrShowsBeforeInitialiseCompletes) {
  AdsManagerWrapper& ads = Make();
  EXPECT_FALSE(ads.IsInterstitialAvailable());
  EXPECT_FALSE(ads.IsRewardedVideoAvailable());
  bool closed = false;
  ads.ShowInterstitial([&] { closed = true; });
  ads.ShowSmartBanner();
  // The action must be dropped, not kept for later: it would also fail the test if it ran after
  // Init below.
  ads.ShowRewardedVideo([] { FAIL() << "no reward before initialise"; });
  Settle();
  // An empty history means that not even a load was requested.
  EXPECT_TRUE(History(ads).empty());
  EXPECT_EQ(ads.OnScreen(), "");
  EXPECT_FALSE(closed);

  ASSERT_TRUE(Init(ads));
  // Initialise loads the interstitial and the rewarded video, each with the non-personalised extra.
  EXPECT_EQ(Count(ads, "interstitial:fake-inter-a"), 1);
  EXPECT_EQ(Count(ads, "rewarded:fake-reward-a"), 1);
  // at() throws when the key is missing, so a missing extra fails the test as well.
  EXPECT_EQ(LocalAdNetworkControl::LastExtras(*ads.Network()).at("npa"), "1");
  EXPECT_TRUE(test::StepUntil(world_, [&] { return ads.IsInterstitialAvailable() && ads.IsRewardedVideoAvailable(); }));
}

TEST_F(AdsWrapperTest, AFailedLoadWalksTheIdListOnceThenStartsAgainFromTheFirst) {
  AdsManagerWrapper& ads = Make();
  // Both kinds of failure, no fill and error, must move on to the next id; only the third one
  // fills.
  Outcome(ads, "fake-inter-a", AdOutcome::NoFill);
  Outcome(ads, "fake-inter-b", AdOutcome::Error);
  ASSERT_TRUE(Init(ads));
  ASSERT_TRUE(test::StepUntil(world_, [&] { return ads.IsInterstitialAvailable(); }));
  EXPECT_EQ(Count(ads, "interstitial:fake-inter-c"), 1);

  // All three failing: the walk stops after the last, and the next availability check starts at the first.
  Outcome(ads, "fake-inter-c", AdOutcome::NoFill);
  // The ad loaded from the third id can still be shown. Its new NoFill outcome only affects the
  // reload after the close.
  ads.ShowInterstitial({});
  ASSERT_TRUE(test::StepUntil(world_, [&] { return ads.OnScreen() == "interstitial"; }));
  ads.Network()->CloseFullScreen();
  // A second request for the last id shows that the reload has walked the whole list again.
  ASSERT_TRUE(test::StepUntil(world_, [&] { return Count(ads, "interstitial:fake-inter-c") == 2; }));
  Settle();
  // This check has a side effect: with nothing loaded it requests a new load from the first id,
  // which takes that id's count from 2 to 3. Settle comes first so that the previous walk has
  // ended.
  EXPECT_FALSE(ads.IsInterstitialAvailable());
  EXPECT_EQ(Count(ads, "interstitial:fake-inter-a"), 3);  // the first load, after the close, and this check
  Settle();
  EXPECT_EQ(Count(ads, "interstitial:fake-inter-c"), 3);
  EXPECT_EQ(Count(ads, "interstitial:fake-inter-a"), 3);  // and no endless retrying
}

TEST_F(AdsWrapperTest, ShowingTheBannerTwiceDestroysAndReloadsItTwice) {
  AdsManagerWrapper& ads = Make();
  ASSERT_TRUE(Init(ads));
  ads.ShowSmartBanner();
  ASSERT_TRUE(test::StepUntil(world_, [&] { return ads.OnScreen() == "banner"; }));
  ads.ShowSmartBanner();
  ads.ShowSmartBanner();
  // The first call loads, and each of the next two destroys the current banner before loading
  // again: three loads, two destroys. The counts are read without a step, so the requests are made
  // within the calls.
  EXPECT_EQ(Count(ads, "banner:fake-banner-a"), 3);
  EXPECT_EQ(Count(ads, "destroy:banner:fake-banner-a"), 2);
  ASSERT_TRUE(test::StepUntil(world_, [&] { return ads.OnScreen() == "banner"; }));
  EXPECT_TRUE(ads.IsBannerShowing());
  ads.HideSmartBanner();
  EXPECT_EQ(ads.OnScreen(), "");
  EXPECT_TRUE(world_.log.Contains("Hiding Banner"));
}

TEST_F(AdsWrapperTest, TheRewardRunsOnceOnTheFrameAfterTheNetworkGrantsIt) {
  AdsManagerWrapper& ads = Make();
  ASSERT_TRUE(Init(ads));
  ASSERT_TRUE(test::StepUntil(world_, [&] { return PellimorAdsHelperClass::IsRewardedAvailable(); }));
  int rewards = 0;
  // Starts at a value no frame has, so an action that never ran cannot match the expected frame.
  std::int64_t granted_frame = -1;
  PellimorAdsHelperClass::ShowRewardedVideo([&] {
    ++rewards;
    granted_frame = world_.engine.GetTime().FrameCount();
  });
  EXPECT_EQ(ads.OnScreen(), "rewarded");
  // The network's answer arrives within some frame; the action runs in the next one, never in the callback.
  ASSERT_TRUE(test::StepUntil(world_, [&] { return ads.OnScreen() != "rewarded"; }));
  // StepUntil stops in the frame where the clip left the screen, which is the frame that the
  // reward must follow by one.
  const std::int64_t answered_frame = world_.engine.GetTime().FrameCount();
  EXPECT_EQ(rewards, 0);
  world_.Step();
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(granted_frame, answered_frame + 1);
  // Twenty more frames would expose an action that was left stored and ran again.
  Settle();
  EXPECT_EQ(rewards, 1);
  // The banner comes back with the reward.
  EXPECT_TRUE(ads.IsBannerShowing());

  // A later interstitial's close grants nothing.
  ASSERT_TRUE(test::StepUntil(world_, [&] { return ads.IsInterstitialAvailable(); }));
  // Shares the close path with the rewarded video, so a reward still pending from before would
  // show up here.
  ads.ShowInterstitial({});
  ads.Network()->CloseFullScreen();
  Settle();
  EXPECT_EQ(rewards, 1);
}

TEST_F(AdsWrapperTest, ARewardedVideoClosedEarlyGrantsNothingAndTheVideoReloads) {
  // A 30 s clip is certain to be unfinished when the test closes it.
  AdsManagerWrapper& ads = Make("local", "30");
  ASSERT_TRUE(Init(ads));
  ASSERT_TRUE(test::StepUntil(world_, [&] { return ads.IsRewardedVideoAvailable(); }));
  int rewards = 0;
  ads.ShowRewardedVideo([&] { ++rewards; });
  ASSERT_EQ(ads.OnScreen(), "rewarded");
  ads.Network()->CloseFullScreen();
  ASSERT_TRUE(test::StepUntil(world_, [&] { return ads.IsRewardedVideoAvailable(); }));
  // Gives a late reward time to arrive before the count is checked.
  Settle();
  EXPECT_EQ(rewards, 0);
  // One load from initialising and one after the close.
  EXPECT_EQ(Count(ads, "rewarded:fake-reward-a"), 2);
}

TEST_F(AdsWrapperTest, TheInterstitialCompletionRunsWhenItCloses) {
  AdsManagerWrapper& ads = Make();
  ASSERT_TRUE(Init(ads));
  ASSERT_TRUE(test::StepUntil(world_, [&] { return ads.IsInterstitialAvailable(); }));
  int done = 0;
  PellimorAdsHelperClass::ShowVideoAd([&] { ++done; });
  EXPECT_TRUE(ads.InterstitialCalled());
  EXPECT_EQ(ads.OnScreen(), "interstitial");
  // Showing the ad must not complete it; the action waits for the close.
  EXPECT_EQ(done, 0);
  ads.Network()->CloseFullScreen();
  ASSERT_TRUE(test::StepUntil(world_, [&] { return done == 1; }));
  // Closed, destroyed and reloaded from the first id.
  EXPECT_EQ(Count(ads, "destroy:interstitial:fake-inter-a"), 1);
  EXPECT_TRUE(test::StepUntil(world_, [&] { return ads.IsInterstitialAvailable(); }));
  // The frames stepped while reloading must not run the completion again.
  EXPECT_EQ(done, 1);
}

TEST_F(AdsWrapperTest, TheDefaultNetworkNeverHasAnAd) {
  // Built by hand because Make always sets ads.network, and this test needs it left unset.
  GameObject& o = world_.Create("AdsManagerWrapper");
  AdsManagerWrapper& ads = o.AddComponent<AdsManagerWrapper>();
  ads.interstitialAdUnitId = {"fake-inter-a"};
  ads.RewardedAdUnitId = {"fake-reward-a"};
  ads.BannerAdUnitId = {"fake-banner-a"};
  world_.Step();
  EXPECT_STREQ(ads.Network()->Name(), "none");
  ads.initialize(true);
  world_.Step(30);
  // Initialising succeeds even though this network never fills, so callers waiting on it are not
  // held up.
  EXPECT_TRUE(ads.GetInitSucceed());
  ads.ShowSmartBanner();
  world_.Step(30);
  EXPECT_FALSE(ads.IsInterstitialAvailable());
  EXPECT_FALSE(PellimorAdsHelperClass::IsRewardedAvailable());
  int ran = 0;
  PellimorAdsHelperClass::ShowRewardedVideo([&] { ++ran; });
  PellimorAdsHelperClass::ShowVideoAd([&] { ++ran; });
  world_.Step(30);
  // Neither action runs when there is no ad to show, so callers cannot rely on one being called
  // back.
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(ads.OnScreen(), "");
  EXPECT_FALSE(world_.log.Contains("fake-"));  // ids are never written to the log
}

TEST_F(AdsWrapperTest, AnEmptyIdListMeansNoAdWithALogLine) {
  AdsManagerWrapper& ads = Make();
  // Clearing after Make still works because the lists are read when loading starts, during Init.
  ads.interstitialAdUnitId.clear();
  ads.RewardedAdUnitId.clear();
  ads.BannerAdUnitId.clear();
  ASSERT_TRUE(Init(ads));
  ads.ShowSmartBanner();
  world_.Step(30);
  EXPECT_FALSE(ads.IsInterstitialAvailable());
  EXPECT_FALSE(ads.IsRewardedVideoAvailable());
  EXPECT_EQ(ads.OnScreen(), "");
  EXPECT_TRUE(world_.log.Contains("no interstitial unit ids; no interstitial is available"));
  EXPECT_TRUE(world_.log.Contains("no rewarded unit ids; no rewarded video is available"));
  EXPECT_TRUE(world_.log.Contains("no banner unit ids; no banner is available"));
}

TEST_F(AdsWrapperTest, AFailedRewardedLoadMovesOnToTheNextId) {
  AdsManagerWrapper& ads = Make();
  Outcome(ads, "fake-reward-a", AdOutcome::NoFill);
  ASSERT_TRUE(Init(ads));
  ASSERT_TRUE(test::StepUntil(world_, [&] { return ads.IsRewardedVideoAvailable(); }));
  // One request for each id: the failed one is not retried before moving on.
  EXPECT_EQ(Count(ads, "rewarded:fake-reward-a"), 1);
  EXPECT_EQ(Count(ads, "rewarded:fake-reward-b"), 1);
}

TEST_F(AdsWrapperTest, TestModeRegistersTheConfiguredDeviceAndIdsComeFromTheSettings) {
  // These must be set before Make, whose first step lets the wrapper read them. Make also assigns
  // its own rewarded ids, which the comma-separated list replaces, with the space after the comma
  // trimmed.
  Settings& settings = world_.engine.GetSettings();
  settings.Set("ads.test_device_id", "fake-device-1");
  settings.Set("ads.rewarded_ids", "fake-set-1, fake-set-2");
  AdsManagerWrapper& ads = Make();
  EXPECT_TRUE(ads.Test);
  ASSERT_TRUE(Init(ads));
  // The settings replace what content set.
  EXPECT_EQ(ads.RewardedAdUnitId, (std::vector<std::string>{"fake-set-1", "fake-set-2"}));
  EXPECT_EQ(Count(ads, "rewarded:fake-set-1"), 1);
  EXPECT_EQ(LocalAdNetworkControl::TestDevices(*ads.Network()), (std::vector<std::string>{"fake-device-1"}));
}

TEST_F(AdsWrapperTest, ASecondWrapperIsDestroyedAndTheFirstStays) {
  AdsManagerWrapper& first = Make();
  GameObject& second = world_.Create("AdsManagerWrapper2");
  // No reference to this component is kept, because its object is gone after the next step.
  second.AddComponent<AdsManagerWrapper>();
  world_.Step();
  EXPECT_EQ(AdsManagerWrapper::Instance.Get(), &first);
  // The whole object is removed, not just the extra component.
  EXPECT_EQ(world_.engine.FindObject("AdsManagerWrapper2"), nullptr);
}

}  // namespace
}  // namespace mc
