// The trace's "screens" and "ad" outside gameplay, and the preference commands scripts use in any scene.
#include "frontend/ScreenList.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "services/AdsManagerWrapper.h"
#include "services/HouseAdView.h"
#include "tests/support/StepUntil.h"

namespace mc {
namespace {

// Reads what scripts see of screens and ads from the engine's state, and runs the preference
// commands by name. The first test builds windows and a local ad by hand, and steps the world
// before each read of the state. This helper turns list and text values into one list type and
// marks an absent key, so "not reported" differs from "empty list".
std::vector<std::string> ScreenListRead(Engine& engine, const std::string& key) {
  auto values = engine.State().Read();
  auto found = values.find(key);
  if (found == values.end()) return {"<absent>"};
  if (auto* list = std::get_if<std::vector<std::string>>(&found->second)) return *list;
  if (auto* text = std::get_if<std::string>(&found->second)) return {*text};
  return {"<other>"};
}

TEST(ScreenListTest, ShownWindowsAndTheAdOnScreenReachTheTrace) {
  test::HeadlessWorld world;
  world.engine.GetSettings().Set("ads.network", "local");
  world.engine.GetSettings().Set("ads.local.latency_s", "0");
  GameObject& ads_object = world.Create("Ads");
  AdsManagerWrapper& ads = ads_object.AddComponent<AdsManagerWrapper>();
  // A made-up unit id gives the manager an interstitial to load.
  ads.interstitialAdUnitId = {"fake-inter-a"};
  ads_object.AddComponent<HouseAdView>();
  GameObject& panel = world.Create("TermsPanel");
  GameObject& hidden = world.Create("Hidden");
  hidden.SetActive(false);
  ScreenList& list = world.Create("List").AddComponent<ScreenList>();
  // Both windows are listed, but the inactive one must not be reported.
  list.windows = {panel.GetRef(), hidden.GetRef()};
  world.Step();
  EXPECT_EQ(ScreenListRead(world.engine, "screens"), (std::vector<std::string>{"TermsPanel"}));
  EXPECT_EQ(ScreenListRead(world.engine, "ad"), (std::vector<std::string>{"<absent>"}));

  ads.initialize(true);
  // Even with zero latency the ad becomes ready through stepping, so it has to be awaited before
  // it is shown.
  ASSERT_TRUE(test::StepUntil(world, [&] { return ads.IsInterstitialAvailable(); }));
  ads.ShowInterstitial({});
  world.Step();
  // The ad window was not added to the list's windows; it is reported after them while it is open.
  EXPECT_EQ(ScreenListRead(world.engine, "screens"), (std::vector<std::string>{"TermsPanel", "HouseAdWindow"}));
  EXPECT_EQ(ScreenListRead(world.engine, "ad"), (std::vector<std::string>{"interstitial"}));
  // The key disappears with the component that reports it, though the panel itself is still shown.
  world.engine.Destroy(list.Owner());
  world.Step();
  EXPECT_EQ(ScreenListRead(world.engine, "screens"), (std::vector<std::string>{"<absent>"}));
}

TEST(ScreenListTest, PrefCommandsSetAndReadIntsAndTextsWithALogLine) {
  test::HeadlessWorld world;
  RegisterPrefCommands(world.engine);
  auto run = [&](const std::string& name, std::vector<std::string> args) {
    return world.engine.Commands().Run(name, args, world.engine.GetLog());
  };
  // The argument is always text; "2500" reads as a whole number and is stored as an int, while
  // "pilot" is stored as a string.
  EXPECT_TRUE(run("pref-set", {"Coins", "2500"}));
  EXPECT_EQ(world.engine.Prefs().GetInt("Coins"), 2500);
  EXPECT_TRUE(run("pref-set", {"Name", "pilot"}));
  EXPECT_EQ(world.engine.Prefs().GetString("Name"), "pilot");
  EXPECT_TRUE(run("pref-get", {"Coins"}));
  EXPECT_TRUE(world.log.Contains("pref-get Coins = 2500"));
  // Asking for an unset key still succeeds and says so in the log.
  EXPECT_TRUE(run("pref-get", {"Missing"}));
  EXPECT_TRUE(world.log.Contains("pref-get Missing is not set"));
  // Too few arguments make the command fail, and the stored value stays as it was.
  EXPECT_FALSE(run("pref-set", {"Coins"}));
  EXPECT_FALSE(run("pref-get", {}));
  EXPECT_EQ(world.engine.Prefs().GetInt("Coins"), 2500);
}

}  // namespace
}  // namespace mc
