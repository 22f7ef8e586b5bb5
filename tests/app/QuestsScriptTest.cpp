// The seven quests played through by scripts/demo/quests.script in a seeded headless run of the city, from
// a fresh data folder: the chain position in the trace, the store at the end, each quest's analytics.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/app/RunTrace.h"
#include "tests/app/TempDir.h"

namespace mc {
namespace {

using nlohmann::json;

TEST(QuestsScript, TheSevenQuestsArePlayedInOrderAndTheStoreEndsAtSeven) {
  test::TempDir tmp;
  const std::vector<json> trace = test::RunHeadlessForTrace(
      "--scene 5 --seed 3 --script '" + std::string(MC_SOURCE_DIR) + "/scripts/demo/quests.script'", tmp);
  ASSERT_FALSE(trace.empty());

  std::vector<int> chain;  // each value "quest" takes, in order
  std::multiset<std::string> events;
  bool died = false, stored_seven = false;
  for (const json& j : trace) {
    if (j["type"] == "state") {
      const int quest = j["quest"].get<int>();
      if (chain.empty() || chain.back() != quest) chain.push_back(quest);
      died |= j["dead"].get<bool>();
    } else if (j["type"] == "analytics") {
      events.insert(j["name"].get<std::string>());
    } else if (j["type"] == "log") {
      EXPECT_EQ(j["level"], "info") << j["text"];
      stored_seven |= j["text"] == "pref-get CurrentQuest = 7";
    }
  }
  EXPECT_EQ(chain, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_TRUE(stored_seven);
  EXPECT_FALSE(died);

  for (int n = 1; n <= 7; ++n) {
    const std::string q = "Quest" + std::to_string(n);
    for (const char* step : {"AL", "GLCE", "GL", "Complete"}) EXPECT_EQ(events.count(q + step), 1u) << q << step;
  }
  // The collect quests drop their item and deliver it; the cutscenes play where the quests have them.
  for (int n : {2, 4, 6})
    for (const char* step : {"PItem", "Delivery"})
      EXPECT_EQ(events.count("Quest" + std::to_string(n) + step), 1u) << n << step;
  for (int n : {1, 4})
    for (const char* step : {"ALCS", "ALCE"}) EXPECT_EQ(events.count("Quest" + std::to_string(n) + step), 1u);
  for (int n : {2, 5}) EXPECT_EQ(events.count("Quest" + std::to_string(n) + "GLCS"), 1u);
}

}  // namespace
}  // namespace mc
