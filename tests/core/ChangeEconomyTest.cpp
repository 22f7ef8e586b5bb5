// ChangeEconomy: adding, subtracting down to zero, and the refusals that leave the balance alone.
#include "core/ChangeEconomy.h"

#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/runtime/Log.h"
#include "platform/storage/PrefStore.h"

namespace mc {
namespace {

// Each row runs on its own log and store, so a row cannot see a balance or a log line left by
// another.
TEST(ChangeEconomy, AppliesOrRefusesAndLeavesTheBalanceOnRefusal) {
  struct Case {
    const char* key;
    int balance;
    int change;
    bool add;
    bool stored;
    int after;
    const char* log;  // a fragment of the expected line, or empty for none
  };
  // 300 - 500 would end below zero, so the balance stays 300, while 500 - 500 lands exactly on
  // zero and is accepted. INT_MAX - 1 plus 10 stops at INT_MAX instead of overflowing, and still
  // counts as stored.
  const std::vector<Case> cases = {
      {"Coins", 300, 500, false, false, 300, "ERROR - ECONOMY CANNOT GO INTO NEGATIVE NUMBERS, OPERATION FAILED"},
      {"XP", 0, 500, true, true, 500, ""},
      {"Coins", 500, 500, false, true, 0, ""},
      {"Coins", 300, -100, true, false, 300, "refused a negative change"},
      {"Coins", INT_MAX - 1, 10, true, true, INT_MAX, "capped"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.balance) + (c.add ? " + " : " - ") +
                 std::to_string(c.change));
    Log log;
    LogCapture capture(log);
    PrefStore prefs(log);
    prefs.SetInt(c.key, c.balance);
    capture.Clear();  // the in-memory store's own notice
    EXPECT_EQ(ChangeEconomy(prefs, log, c.key, c.change, c.add), c.stored);
    EXPECT_EQ(prefs.GetInt(c.key), c.after);
    // An empty fragment is a demand for silence: the row then fails on any record at all.
    if (*c.log) {
      EXPECT_TRUE(capture.Contains(c.log));
    } else {
      EXPECT_TRUE(capture.Records().empty());
    }
  }
}

TEST(ChangeEconomy, AMissingBalanceCountsAsZero) {
  Log log;
  PrefStore prefs(log);
  // 0 - 1 is refused, and the refusal must not create the key either.
  EXPECT_FALSE(ChangeEconomy(prefs, log, "Coins", 1, false));
  EXPECT_FALSE(prefs.HasKey("Coins"));
  EXPECT_TRUE(ChangeEconomy(prefs, log, "Coins", 1000, true));
  EXPECT_EQ(prefs.GetInt("Coins"), 1000);
}

}  // namespace
}  // namespace mc
