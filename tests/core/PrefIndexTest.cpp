// Stored and remote indexes are kept inside their lists, with a log line for each one that had to move.
#include "core/PrefIndex.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/PlayerPrefsKeys.h"
#include "platform/runtime/Log.h"
#include "platform/storage/PrefStore.h"

namespace mc {
namespace {

TEST(PrefIndex, CurrentQuestIsClampedIntoTheQuestChain) {
  struct Case {
    bool stored;
    int value;
    int read;
    bool logged;
  };
  const std::vector<Case> cases = {
      {false, 0, 0, false}, {true, 0, 0, false}, {true, 6, 6, false},
      // 7 is a finished chain that wraps at the next gameplay start, so it is a valid reading.
      {true, 7, 7, false}, {true, 8, 7, true}, {true, 1000, 7, true}, {true, -3, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? std::to_string(c.value) : "missing");
    Log log;
    PrefStore prefs(log);
    if (c.stored) prefs.SetInt(PlayerPrefsKeys::kCurrentQuest, c.value);
    LogCapture capture(log);
    EXPECT_EQ(ReadCurrentQuest(prefs, log), c.read);
    EXPECT_EQ(capture.Contains("CurrentQuest: index " + std::to_string(c.value) + " is outside 0..7"), c.logged);
  }
}

TEST(PrefIndex, AnyStoredIndexCanBeReadWithinItsOwnBounds) {
  Log log;
  LogCapture capture(log);
  PrefStore prefs(log);
  prefs.SetInt("SelectedCar", 5);
  EXPECT_EQ(ReadPrefIndex(prefs, log, "SelectedCar", 0, 3), 3);
  EXPECT_TRUE(capture.Contains("SelectedCar: index 5 is outside 0..3; using 3"));
  EXPECT_EQ(ClampIndex(2, 0, 3, "list", log), 2);
}

}  // namespace
}  // namespace mc
