// The maps and service points as a scripted player meets them, through the built executable in a seeded
// headless run of the city: a route walked, an energy charger, a kill that drops health, an ATM, the map key.

#include <sys/wait.h>

#include <cstdio>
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

std::vector<json> ServicesRunTrace(const std::string& script, const test::TempDir& tmp) {
  return test::RunHeadlessForTrace("--scene 5 --seed 3 --script '" + script + "'", tmp);
}

// The state at time t: the last summary written at or before it (summaries are written on change).
json ServicesStateAt(const std::vector<json>& trace, double t) {
  json at;
  for (const json& j : trace)
    if (j["type"] == "state" && j["t"].get<double>() <= t) at = j;
  return at;
}

// The same as scripts/demo/services.script.
constexpr const char* kServicesScript =
    "1.0 cmd route-to 64 -32\n"
    "1.1 cmd face-nearest RouteTarget\n"
    "1.5 axis Vertical 1\n"
    "6.0 axis Vertical 0\n"
    "6.5 cmd spend-energy 900\n"
    "7.0 cmd teleport-near EnergyCharger 0.5\n"
    "9.0 cmd damage 600\n"
    "9.5 cmd teleport-near Enemy 3\n"
    "9.6 cmd face-nearest Enemy\n"
    "9.7 press Fire1\n"
    "18.0 release Fire1\n"
    "18.3 cmd teleport-near HealthPickUp 0.3\n"
    "19.0 cmd teleport-near ATM 0.5\n"
    "21.0 key M down\n"
    "21.1 key M up\n"
    "22.0 key M down\n"
    "22.1 key M up\n"
    "23.0 quit\n";

TEST(ServicesScript, ARouteAChargerAPickupFromAKillAnATMAndTheBigMapPlayCleanly) {
  test::TempDir tmp;
  const std::string script = tmp.Write("services.txt", kServicesScript);
  const std::vector<json> trace = ServicesRunTrace(script, tmp);
  ASSERT_FALSE(trace.empty());
  for (const json& j : trace) {
    if (j["type"] == "log") {
      EXPECT_TRUE(j["level"] == "info") << j["text"];
    }
  }

  // The route shortens as the robot walks it (from 1.5 s to 6 s).
  const json walk_start = ServicesStateAt(trace, 1.5), walk_end = ServicesStateAt(trace, 5.9);
  ASSERT_TRUE(walk_start.contains("route") && walk_end.contains("route"));
  EXPECT_LT(walk_end["route"].get<double>(), walk_start["route"].get<double>() - 5.0);
  EXPECT_FALSE(ServicesStateAt(trace, 0.5).contains("route"));

  // Energy spent at 6.5 s, full again from the charger at 7 s.
  EXPECT_EQ(ServicesStateAt(trace, 6.8)["energy"].get<int>(), 100);
  EXPECT_EQ(ServicesStateAt(trace, 7.1)["energy"].get<int>(), 1000);

  // A kill in the fight drops the pickup where the soldier fell; the robot walks into it.
  int healed = 0;
  const json* previous = nullptr;
  for (const json& j : trace) {
    if (j["type"] != "state" || j["t"].get<double>() < 9.5) continue;
    if (previous && j["health"].get<int>() - (*previous)["health"].get<int>() >= 200) ++healed;
    previous = &j;
  }
  EXPECT_GE(ServicesStateAt(trace, 18.0)["kills"].get<int>(), 1);
  EXPECT_EQ(healed, 1);

  // The ATM pays 100 coins.
  EXPECT_EQ(ServicesStateAt(trace, 19.1)["coins"].get<int>(), ServicesStateAt(trace, 18.9)["coins"].get<int>() + 100);

  // The map key opens the big map and closes it again.
  EXPECT_EQ(ServicesStateAt(trace, 21.5)["map"], "big");
  EXPECT_EQ(ServicesStateAt(trace, 22.5)["map"], "mini");
}

}  // namespace
}  // namespace mc
