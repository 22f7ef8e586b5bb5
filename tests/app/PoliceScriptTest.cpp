// The police as a scripted player meets them, through the built executable in a seeded headless run of the
// city: the cars close in, one stops beside the robot and lets out its policemen, who fire.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/app/RunTrace.h"
#include "tests/app/TempDir.h"

namespace mc {
namespace {

using nlohmann::json;

// The same as scripts/demo/police.script, without its screenshots.
constexpr const char* kPoliceScript =
    "12.0 cmd face-nearest Police\n"
    "12.1 axis \"Mouse X\" 0.4\n"
    "16.1 axis \"Mouse X\" 0\n"
    "20.0 cmd heal 1000\n"
    "30.0 quit\n";

TEST(PoliceScript, PoliceCarsCloseInAndOneLetsOutPolicemenWhoFireWithoutAComplaint) {
  test::TempDir tmp;
  const std::string script = tmp.Write("police.txt", kPoliceScript);
  const std::vector<json> trace = test::RunHeadlessForTrace("--scene 5 --seed 1 --script '" + script + "'", tmp);
  ASSERT_FALSE(trace.empty());
  double first_distance = -1.0, nearest = 1e9, max_police = 0.0, max_shooting = 0.0;
  double out_at = -1.0;
  double police_before_out = 0.0;
  for (const json& j : trace) {
    if (j["type"] == "log") {
      EXPECT_TRUE(j["level"] != "warning" && j["level"] != "error") << j["text"];
    }
    if (j["type"] != "state" || !j.contains("police")) continue;
    const double police = j["police"].get<double>();
    const double distance = j["police_car_distance"].get<double>();
    if (first_distance < 0.0) {
      first_distance = distance;
      police_before_out = police;
    }
    if (distance >= 0.0) nearest = std::min(nearest, distance);
    max_police = std::max(max_police, police);
    max_shooting = std::max(max_shooting, j["police_shooting"].get<double>());
    if (out_at < 0.0 && police > police_before_out) out_at = j["t"].get<double>();
  }
  EXPECT_GE(police_before_out, 1.0);
  EXPECT_GT(first_distance, 60.0) << "the police start well away";
  EXPECT_LT(nearest, 12.0) << "a car closes in on the robot";
  EXPECT_GT(max_police, police_before_out) << "policemen got out";
  EXPECT_GT(out_at, 0.0);
  EXPECT_GE(max_shooting, 1.0) << "a policeman fires at the robot";
}

}  // namespace
}  // namespace mc
