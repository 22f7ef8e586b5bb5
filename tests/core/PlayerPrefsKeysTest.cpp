// The key table: exact spellings of the numbered keys, and every key absent after the first start.
#include "core/PlayerPrefsKeys.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "core/DeletePreviousData.h"
#include "core/GameEconomy.h"
#include "tests/support/HeadlessWorld.h"

namespace mc {
namespace {

namespace keys = PlayerPrefsKeys;

// Saved values are found by these exact strings, so a changed spelling would lose what players
// have stored. The number is added without padding, as in QuestNumber1 and QuestNumber12.
TEST(PlayerPrefsKeys, NumberedKeysAreThePrefixAndThePlainDecimal) {
  EXPECT_EQ(keys::IsCutScenePlayed(3), "isCutScenePlayed3");
  EXPECT_EQ(keys::QuestNumber(1), "QuestNumber1");
  EXPECT_EQ(keys::QuestNumber(12), "QuestNumber12");
  EXPECT_EQ(keys::ItemUnlocked(keys::kRobotUnlockedPrefix, 0), "RobotUnlocked0");
  EXPECT_EQ(keys::ItemUnlocked(keys::kAnimalUnlockedPrefix, 10), "AnimalUnlocked10");
}

TEST(PlayerPrefsKeys, TheTableNamesEachKeyOnce) {
  std::set<std::string_view> seen;
  // insert reports false for a key already in the set. Two entries with one key would share a
  // single stored value.
  for (const keys::PrefKeyInfo& info : keys::kKeyTable) EXPECT_TRUE(seen.insert(info.key).second) << info.key;
}

TEST(PlayerPrefsKeys, AfterTheFirstStartEveryKeyReadsItsAbsentValue) {
  test::HeadlessWorld world;
  GameObject& startup = world.Create("Startup");
  startup.AddComponent<DeletePreviousData>();
  startup.AddComponent<GameEconomy>();
  world.Step();
  const PrefStore& prefs = world.engine.Prefs();
  // The start-up components themselves record these two.
  const std::set<std::string_view> written = {keys::kFirstTimeInitialize, keys::kCurrentVersion};
  for (const keys::PrefKeyInfo& info : keys::kKeyTable) {
    if (written.count(info.key)) continue;
    std::vector<std::string> names;
    // A numbered entry holds just the prefix, so the names from 0 to 10 are built and each is
    // looked up.
    if (info.numbered) {
      for (int n = 0; n <= 10; ++n) names.push_back(keys::Numbered(info.key, n));
    } else {
      names.emplace_back(info.key);
    }
    for (const std::string& name : names) {
      SCOPED_TRACE(name);
      // Asked apart from the value, since a stored 0 or empty string would read the same as an
      // absent key.
      EXPECT_FALSE(prefs.HasKey(name));
      if (info.type == keys::PrefType::Int) {
        EXPECT_EQ(prefs.GetInt(name), 0);
      } else {
        EXPECT_EQ(prefs.GetString(name), "");
      }
    }
  }
  // The two keys skipped in the loop are checked here for what the start-up wrote.
  EXPECT_EQ(prefs.GetInt(keys::kFirstTimeInitialize), 1);
  EXPECT_EQ(prefs.GetString(keys::kCurrentVersion), kGameVersion);
}

}  // namespace
}  // namespace mc
