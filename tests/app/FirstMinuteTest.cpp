// The first minute as a player meets it, through the built executable in headless seeded runs: the log of
// a scripted minute from the consent screen into a fight and a death, the animation parameters of every
// scene, and the scripted fights a newcomer must be able to win (and an idle player must lose).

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

std::vector<std::string> FirstMinuteComplaints(const std::vector<json>& trace) {
  std::vector<std::string> out;
  for (const json& j : trace)
    if (j["type"] == "log" && (j["level"] == "warning" || j["level"] == "error"))
      out.push_back(j["text"].get<std::string>());
  return out;
}

// The consent screen (accepted), the splash, the menu through its catalogues and mode screen, then the
// city: a walk, a sprint, a turn, a fight with the rifle and with the punch button, a jump, and a death that runs on to the
// failed screen.
constexpr const char* kFirstMinuteScript =
    "0.5 click AcceptButton\n15.0 click PlayButton\n15.3 click SelectButton\n15.6 click SelectButton\n"
    "15.9 click SelectButton\n16.2 click StoryModeButton\n"
    "24.2 axis Vertical 1\n24.7 press Sprint\n26.2 release Sprint\n26.7 axis Horizontal 1\n27.2 axis Horizontal 0\n"
    "27.7 axis Vertical 0\n"
    "29.2 cmd teleport-near Enemy 3\n29.3 cmd face-nearest Enemy\n29.4 press Fire1\n"
    "34.2 cmd teleport-near Enemy 3\n34.3 cmd face-nearest Enemy\n38.2 release Fire1\n"
    // The rifle clears the street of its few soldiers; the punches wait for the next ones to arrive.
    "38.7 press MeeleButton\n46.2 cmd teleport-near Enemy 3\n46.3 cmd face-nearest Enemy\n48.0 release MeeleButton\n"
    "45.2 press Jump\n45.4 release Jump\n"
    "48.2 cmd damage 5000\n49.2 axis Vertical 1\n49.2 press Fire1\n49.2 press MeeleButton\n"
    "58.2 quit\n";

TEST(FirstMinute, AScriptedMinuteFromTheConsentScreenThroughAFightAndADeathLogsNoWarningOrError) {
  test::TempDir tmp;
  const std::string script = tmp.Write("minute.txt", kFirstMinuteScript);
  const std::vector<json> trace = test::RunHeadlessForTrace("--seed 3 --script '" + script + "'", tmp);
  ASSERT_FALSE(trace.empty());
  EXPECT_EQ(FirstMinuteComplaints(trace), std::vector<std::string>{});

  // It did reach the fight and the death: soldiers fell, and the dead robot lay still in its death state
  // while the stick and both attack buttons were held.
  json last_alive, first_dead, last;
  for (const json& j : trace) {
    if (j["type"] != "state" || !j.contains("dead")) continue;
    if (!j["dead"].get<bool>()) last_alive = j;
    if (j["dead"].get<bool>() && j["t"].get<double>() > 50.2 && first_dead.is_null()) first_dead = j;
    last = j;
  }
  ASSERT_FALSE(first_dead.is_null());
  EXPECT_GE(last_alive["kills"].get<int>(), 1);
  EXPECT_EQ(last["anim"], "Death");
  for (int axis = 0; axis < 3; ++axis)
    EXPECT_NEAR(last["pos"][axis].get<double>(), first_dead["pos"][axis].get<double>(), 0.05) << axis;
}

// A short run of each scene with the robot's inputs and a death; no animator may be asked for a parameter
// its controller lacks (the log names each one once).
TEST(FirstMinute, EveryAnimationParameterTheGameSetsExistsInTheControllerItIsSetOn) {
  const std::string script =
      "1.0 axis Vertical 1\n2.0 press Sprint\n3.0 release Sprint\n3.5 axis Vertical 0\n4.0 press Jump\n4.2 release Jump\n"
      "6.0 cmd teleport-near Enemy 3\n6.1 cmd face-nearest Enemy\n6.2 press Fire1\n9.0 release Fire1\n"
      "9.5 press MeeleButton\n13.0 release MeeleButton\n14.0 press Kick\n14.1 release Kick\n"
      "15.0 cmd damage 5000\n16.0 axis Horizontal 1\n18.0 quit\n";
  for (int scene : {0, 1, 2, 3, 4, 5, 6, 100}) {
    SCOPED_TRACE("scene " + std::to_string(scene));
    test::TempDir tmp;
    const std::string file = tmp.Write("params.txt", script);
    const std::vector<json> trace =
        test::RunHeadlessForTrace("--seed 2 --scene " + std::to_string(scene) + " --script '" + file + "'", tmp);
    ASSERT_FALSE(trace.empty());
    for (const std::string& line : FirstMinuteComplaints(trace))
      EXPECT_EQ(line.find("no parameter"), std::string::npos) << line;
  }
}

// Stepping up to the nearest soldier every 5 s with one attack button held, or standing idle.
struct FirstFight {
  const char* name;
  const char* button;  // null: idle
  double seconds;
  int min_kills;
  double alive_until;  // the robot must still stand at this time (0: no such need)
  double dead_by;      // the robot must have died by this time (0: no such need)
};

std::string FirstFightScript(const FirstFight& fight) {
  std::ostringstream s;
  if (fight.button) {
    s << "1.0 press " << fight.button << "\n";
    for (int t = 5; t < static_cast<int>(fight.seconds); t += 5)
      s << t << ".0 cmd teleport-near Enemy 3\n" << t << ".05 cmd face-nearest Enemy\n";
  }
  s << fight.seconds << " quit\n";
  return s.str();
}

// Each fight and seed is a case of its own, so the test run's processes share the six minute-long runs.
struct FirstFightCase {
  FirstFight fight;
  int seed;
};

class FirstMinuteFight : public ::testing::TestWithParam<FirstFightCase> {};

TEST_P(FirstMinuteFight, ANewcomersFightIsWonWithEitherAttackButtonAndStandingIdleIsLost) {
  const FirstFight& fight = GetParam().fight;
  const int seed = GetParam().seed;
  SCOPED_TRACE(std::string(fight.name) + ", seed " + std::to_string(seed));
  test::TempDir tmp;
  const std::string file = tmp.Write("fight.txt", FirstFightScript(fight));
  const std::vector<json> trace =
      test::RunHeadlessForTrace("--seed " + std::to_string(seed) + " --scene 5 --script '" + file + "'", tmp);
  int kills = 0;
  double died_at = -1.0;
  for (const json& j : trace) {
    if (j["type"] != "state" || !j.contains("kills")) continue;
    kills = j["kills"].get<int>();
    if (died_at < 0.0 && j["dead"].get<bool>()) died_at = j["t"].get<double>();
  }
  EXPECT_GE(kills, fight.min_kills);
  if (fight.alive_until > 0.0) {
    EXPECT_TRUE(died_at < 0.0 || died_at > fight.alive_until) << died_at;
  }
  if (fight.dead_by > 0.0) {
    EXPECT_GT(died_at, 0.0);
    EXPECT_LT(died_at, fight.dead_by);
  }
}

constexpr FirstFight kFire1Fight{"Fire1 held", "Fire1", 60.0, 5, 40.0, 0.0};
constexpr FirstFight kMeleeFight{"MeeleButton held", "MeeleButton", 60.0, 3, 0.0, 0.0};
constexpr FirstFight kIdleFight{"idle", nullptr, 95.0, 0, 0.0, 92.0};

INSTANTIATE_TEST_SUITE_P(FightsAndSeeds, FirstMinuteFight,
                         ::testing::Values(FirstFightCase{kFire1Fight, 1}, FirstFightCase{kFire1Fight, 7},
                                           FirstFightCase{kMeleeFight, 1}, FirstFightCase{kMeleeFight, 7},
                                           FirstFightCase{kIdleFight, 1}, FirstFightCase{kIdleFight, 7}));

}  // namespace
}  // namespace mc
