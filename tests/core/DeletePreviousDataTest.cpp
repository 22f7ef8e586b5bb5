// Launches of different app versions against one store file: first run, same version, update.
#include "core/DeletePreviousData.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "core/GameEconomy.h"
#include "core/PlayerPrefsKeys.h"
#include "tests/support/HeadlessWorld.h"

namespace mc {
namespace {

namespace keys = PlayerPrefsKeys;

// Every launch builds a new world on the same file, so only what the store wrote to disk passes
// from one launch to the next.
class DeletePreviousDataTest : public testing::Test {
 protected:
  void SetUp() override {
    // The directory carries the test's name, so tests do not share a file. Clearing it first
    // removes what an aborted run may have left.
    dir_ = std::filesystem::path(testing::TempDir()) /
           ("DeletePreviousData_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir_);
    path_ = (dir_ / "prefs.db").string();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  struct Launch {
    bool up_to_date = false;
    bool updated = false;
  };

  // One start of the app: the start-up object with both components, as the first scene holds it. `during`
  // plays the session on the open store.
  Launch Run(const std::string& version, const std::function<void(PrefStore&)>& during = {}) {
    test::HeadlessWorld world;
    EXPECT_TRUE(world.engine.Prefs().Open(path_));
    GameObject& startup = world.Create("Startup");
    // The object stays inactive until the version and the defaults are set, so that activation
    // finds them filled in.
    startup.SetActive(false);
    startup.AddComponent<DeletePreviousData>().AppVersion = version;
    GameEconomy& economy = startup.AddComponent<GameEconomy>();
    economy.IntegerPreferences = {{keys::kCoins, 500}};
    startup.SetActive(true);
    world.Step();
    if (during) during(world.engine.Prefs());
    Launch launch;
    // The log belongs to this launch's world, so both flags describe this start alone and must be
    // read before the world goes.
    launch.up_to_date = world.log.Contains("Game Version up-to-date: " + version);
    launch.updated = world.log.Contains("Game Updated");
    return launch;
  }

  // Reads the file through a store of its own, after Run has destroyed its world. If the file does
  // not open, the assertion returns early and f is not called.
  template <class F>
  void Inspect(F&& f) {
    Log log;
    PrefStore store(log);
    ASSERT_TRUE(store.Open(path_));
    f(store);
  }

  std::filesystem::path dir_;
  std::string path_;
};

TEST_F(DeletePreviousDataTest, FirstRunRecordsTheVersionAndWritesDefaultsOnce) {
  Launch first = Run("1.0");
  // Both flags false is what tells a first run from a repeat or an update.
  EXPECT_FALSE(first.up_to_date);
  EXPECT_FALSE(first.updated);
  Inspect([](PrefStore& store) {
    EXPECT_EQ(store.GetString(keys::kCurrentVersion), "1.0");
    EXPECT_EQ(store.GetInt(keys::kFirstTimeInitialize), 1);
    EXPECT_EQ(store.GetInt(keys::kCoins), 500);
  });
}

TEST_F(DeletePreviousDataTest, SameVersionOnlyLogsAndTouchesNothing) {
  // 800 differs from the default of 500, so defaults written again would show.
  Run("1.0", [](PrefStore& store) { store.SetInt(keys::kCoins, 800); });
  Launch again = Run("1.0");
  EXPECT_TRUE(again.up_to_date);
  EXPECT_FALSE(again.updated);
  Inspect([](PrefStore& store) { EXPECT_EQ(store.GetInt(keys::kCoins), 800); });
}

TEST_F(DeletePreviousDataTest, AnUpdateKeepsProgressAndRecordsTheNewVersion) {
  Run("1.0", [](PrefStore& store) {
    store.SetInt(keys::kCoins, 800);
    store.SetInt(keys::kXP, 1200);
    store.SetInt(keys::ItemUnlocked(keys::kRobotUnlockedPrefix, 2), 1);
    store.SetInt(keys::kCurrentQuest, 4);
    store.SetInt(keys::kUserConsent, 1);
  });
  // The update must not count as a first run: coins back at 500 would mean that the defaults had
  // been applied again.
  Launch update = Run("1.1");
  EXPECT_TRUE(update.updated);
  EXPECT_FALSE(update.up_to_date);
  Inspect([](PrefStore& store) {
    EXPECT_EQ(store.GetString(keys::kCurrentVersion), "1.1");
    // The first-run defaults are not written again over what the player earned.
    EXPECT_EQ(store.GetInt(keys::kCoins), 800);
    EXPECT_EQ(store.GetInt(keys::kXP), 1200);
    EXPECT_EQ(store.GetInt(keys::ItemUnlocked(keys::kRobotUnlockedPrefix, 2)), 1);
    EXPECT_EQ(store.GetInt(keys::kCurrentQuest), 4);
    EXPECT_EQ(store.GetInt(keys::kUserConsent), 1);
  });
  // A further launch of 1.1 must find its own version recorded, otherwise each start would look
  // like an update.
  EXPECT_TRUE(Run("1.1").up_to_date);
}

}  // namespace
}  // namespace mc
