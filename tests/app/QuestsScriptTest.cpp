// The quests as scripts/demo/quests.script plays them in a seeded headless run of the city, from a fresh
// data folder: the script's first two quests (its first three minutes), with the chain position in the
// trace, the store at the end and each quest's analytics. The whole script plays all seven the same way.
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/app/RunTrace.h"
#include "tests/app/TempDir.h"

namespace mc {
namespace {

using nlohmann::json;

// The demo script up to `until` seconds, then the stored chain position and the end.
std::string QuestsScriptPrefix(double until) {
  std::ifstream in(std::string(MC_SOURCE_DIR) + "/scripts/demo/quests.script");
  std::ostringstream out;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    if (std::stod(line) < until) out << line << "\n";
  }
  out << until << " cmd pref-get CurrentQuest\n" << until + 1.0 << " quit\n";
  return out.str();
}

TEST(QuestsScript, TheFirstTwoCallsLeadThroughAFightAndACollectQuestToTheSecondStoredStep) {
  test::TempDir tmp;
  const std::string script = tmp.Write("quests.txt", QuestsScriptPrefix(185.0));
  const std::vector<json> trace = test::RunHeadlessForTrace("--scene 5 --seed 3 --script '" + script + "'", tmp);
  ASSERT_FALSE(trace.empty());

  std::vector<int> chain;  // each value "quest" takes, in order
  std::multiset<std::string> events;
  bool died = false, stored_two = false;
  for (const json& j : trace) {
    if (j["type"] == "state") {
      const int quest = j["quest"].get<int>();
      if (chain.empty() || chain.back() != quest) chain.push_back(quest);
      died |= j["dead"].get<bool>();
    } else if (j["type"] == "analytics") {
      events.insert(j["name"].get<std::string>());
    } else if (j["type"] == "log") {
      EXPECT_EQ(j["level"], "info") << j["text"];
      stored_two |= j["text"] == "pref-get CurrentQuest = 2";
    }
  }
  EXPECT_EQ(chain, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(stored_two);
  EXPECT_FALSE(died);
  for (const char* step : {"CS", "CE", "ALCS", "ALCE", "AL", "GLCE", "GL", "Complete"})
    EXPECT_EQ(events.count(std::string("Quest1") + step), 1u) << step;
  for (const char* step : {"CS", "CE", "AL", "GLCS", "GLCE", "GL", "PItem", "Delivery", "Complete"})
    EXPECT_EQ(events.count(std::string("Quest2") + step), 1u) << step;
}

}  // namespace
}  // namespace mc
