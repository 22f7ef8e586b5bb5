// FbAnalytics in a headless world: one instance, readiness on a later frame, events to the trace and the file.
#include "services/FbAnalytics.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/HeadlessWorld.h"

namespace mc {
namespace {

// Runs the analytics component in a headless engine and checks what it delivers, where and in
// which order. SetUp gives each test its own directory and sets it as data_dir before the
// component is created. The tests then compare the names the engine raises, gathered in raised_,
// with the names read back from the event file by FileNames and with the captured log. Frames
// advance only through Step, so readiness can be pinned to an exact frame.
class FbAnalyticsTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::path(testing::TempDir()) /
           ("FbAnalytics_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    world_.engine.GetSettings().Set("data_dir", dir_.string());
    world_.engine.AnalyticsLogged.Add([this](const std::string& name) { raised_.push_back(name); });
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::vector<std::string> FileNames() const {
    std::vector<std::string> names;
    std::ifstream in(dir_ / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
      // The searched key is 8 characters long, so adding 8 lands on the first character of the
      // value. In {"name":"login"} the key is found at 1, the value starts at 9, its closing quote
      // is at 14, and 5 characters are taken.
      std::size_t start = line.find("\"name\":\"") + 8;
      names.push_back(line.substr(start, line.find('"', start) - start));
    }
    return names;
  }

  std::filesystem::path dir_;
  std::vector<std::string> raised_;
  // Declared last and so destroyed first: the engine's callback writes to raised_ through this,
  // and raised_ has to outlive it.
  test::HeadlessWorld world_;
};

TEST_F(FbAnalyticsTest, BecomesReadyOnALaterFrameAndDeliversEarlyEventsFirst) {
  FbAnalytics& analytics = world_.Create("FbAnalytics").AddComponent<FbAnalytics>();
  EXPECT_EQ(FbAnalytics::Instance.Get(), &analytics);
  analytics.LogEvent("SplashScreen");  // before readiness: raised now, written later
  EXPECT_EQ(raised_, (std::vector<std::string>{"SplashScreen"}));
  EXPECT_TRUE(world_.log.Contains("fb event SplashScreen"));

  world_.Step();  // the check starts before the first frame
  EXPECT_FALSE(analytics.analyticsInitialized);
  EXPECT_EQ(analytics.dependencyStatus, AnalyticsDependencyStatus::UnavailableOther);
  EXPECT_TRUE(FileNames().empty());

  world_.Step();  // its completion arrives through the main-thread queue
  EXPECT_TRUE(analytics.analyticsInitialized);
  EXPECT_EQ(analytics.dependencyStatus, AnalyticsDependencyStatus::Available);
  analytics.LogEvent("MainMenu");
  EXPECT_EQ(raised_, (std::vector<std::string>{"SplashScreen", "login", "MainMenu"}));
  // The early event was held until readiness and then written ahead of login, so the file ends up
  // in the same order as the raised names.
  EXPECT_EQ(FileNames(), (std::vector<std::string>{"SplashScreen", "login", "MainMenu"}));
}

TEST_F(FbAnalyticsTest, AnUnavailableServiceIsNeverInitialisedButEventsStillReachTheTrace) {
  world_.engine.GetSettings().Set("analytics.available", "false");
  FbAnalytics& analytics = world_.Create("FbAnalytics").AddComponent<FbAnalytics>();
  // One frame more than the two an available service needs, so a missing initialisation cannot be
  // a merely late one.
  world_.Step(3);
  analytics.LogEvent("Gameplay");
  EXPECT_FALSE(analytics.analyticsInitialized);
  EXPECT_EQ(analytics.dependencyStatus, AnalyticsDependencyStatus::UnavailableDisabled);
  EXPECT_EQ(raised_, (std::vector<std::string>{"Gameplay"}));
  EXPECT_TRUE(FileNames().empty());
  EXPECT_TRUE(world_.log.Contains("Could not resolve all analytics dependencies"));
}

TEST_F(FbAnalyticsTest, ASecondCopyIsDestroyedAndTheInstanceClearsWithTheFirst) {
  GameObject& first = world_.Create("FbAnalytics");
  FbAnalytics& original = first.AddComponent<FbAnalytics>();
  GameObject& second = world_.Create("FbAnalytics (copy)");
  // Taken before the duplicate component is added, because the plain reference must not be used
  // once the object is destroyed. The Ref can still be tested then.
  Ref<GameObject> copy = second.GetRef();
  second.AddComponent<FbAnalytics>();
  world_.Step(2);
  EXPECT_FALSE(copy);
  EXPECT_EQ(FbAnalytics::Instance.Get(), &original);
  // A duplicate that had initialised before going away would have raised a second login.
  EXPECT_EQ(std::count(raised_.begin(), raised_.end(), "login"), 1);

  world_.engine.Destroy(first);
  world_.Step();
  EXPECT_FALSE(FbAnalytics::Instance);
}

}  // namespace
}  // namespace mc
