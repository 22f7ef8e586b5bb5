// A declined call as a scripted player meets it, through the built executable in a seeded headless run of
// the city: the first call, declined, the minute's countdown in the trace, the call again, answered.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/app/RunTrace.h"
#include "tests/app/TempDir.h"

namespace mc {
namespace {

using nlohmann::json;

// The same as scripts/demo/decline.script.
constexpr const char* kDeclineScript =
    "0.5 cmd sample-quest\n"
    "20.0 cmd heal 1000\n"
    "31.0 click DeclineButton\n"
    "33.0 cmd heal 1000\n"
    "45.0 cmd heal 1000\n"
    "60.0 cmd heal 1000\n"
    "75.0 cmd heal 1000\n"
    "88.0 cmd heal 1000\n"
    "92.0 click AnswerButton\n"
    "96.0 quit\n";

bool DeclineCallShown(const json& state) {
  for (const json& name : state["screens"])
    if (name == "CallScreen") return true;
  return false;
}

TEST(DeclineScript, ADeclinedCallRingsAgainAMinuteLaterAndIsAnswered) {
  test::TempDir tmp;
  const std::string script = tmp.Write("decline.txt", kDeclineScript);
  const std::vector<json> trace = test::RunHeadlessForTrace("--scene 5 --seed 3 --script '" + script + "'", tmp);
  ASSERT_FALSE(trace.empty());

  std::vector<double> rings;  // when the call screen came up
  std::vector<std::string> events;
  bool shown = false;
  double countdown_after_decline = -1.0;
  for (const json& j : trace) {
    if (j["type"] == "log") {
      EXPECT_TRUE(j["level"] == "info") << j["text"];
    }
    if (j["type"] == "analytics") events.push_back(j["name"]);
    if (j["type"] != "state") continue;
    const double t = j["t"].get<double>();
    const bool now = DeclineCallShown(j);
    if (now && !shown) rings.push_back(t);
    shown = now;
    if (t > 31.0 && t < 31.2 && j.contains("call")) countdown_after_decline = j["call"].get<double>();
    if (now) {
      EXPECT_FALSE(j.contains("call")) << t;  // no countdown while the phone rings
    }
    EXPECT_FALSE(j["dead"].get<bool>()) << t;
  }
  ASSERT_EQ(rings.size(), 2u);
  // 30 s after the start, or after the stand-in record arrived at 0.5 s in a scene without records.
  EXPECT_GE(rings[0], 29.9);
  EXPECT_LE(rings[0], 30.6);
  EXPECT_NEAR(rings[1], 91.0, 0.1);  // declined at 31 s
  EXPECT_EQ(countdown_after_decline, 60.0);
  EXPECT_TRUE(shown);  // still up: answered, on the conversation page
  const std::vector<std::string> calls_events = {"Quest1CS", "Quest1CancelCall", "Quest1CS", "Quest1CE"};
  std::vector<std::string> seen;
  for (const std::string& e : events)
    if (e.rfind("Quest", 0) == 0) seen.push_back(e);
  EXPECT_EQ(seen, calls_events);
}

}  // namespace
}  // namespace mc
