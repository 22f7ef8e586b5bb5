// GameManager's script commands and trace values on the gameplay scene, and the player's position in them.
#include "core/GameManager.h"

#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "core/PlayerPrefsKeys.h"
#include "tests/content/GameplayWorld.h"

namespace mc {
namespace {

namespace keys = PlayerPrefsKeys;

// std::get throws when the variant holds another type, so each use also checks the type of the
// trace value.
double Number(const StateValue& value) { return std::get<double>(value); }
std::vector<std::string> Names(const StateValue& value) { return std::get<std::vector<std::string>>(value); }

// One running session: each step starts from the values the previous one left, so the order of the
// commands matters. Health goes 1000 - 300 = 700, then + 100 = 800. Energy goes 1000 - 250 = 750,
// then + 50 = 800.
TEST(GameManagerDebugTest, CommandsDriveTheSameOperationsAndTheTraceValuesFollow) {
  test::GameplayWorld game;
  game.Start();
  EXPECT_EQ(Number(game.State("health")), 1000.0);
  EXPECT_EQ(Number(game.State("energy")), 1000.0);
  EXPECT_TRUE(Names(game.State("screens")).empty());

  EXPECT_TRUE(game.Run("damage", {"300"}));
  EXPECT_EQ(Number(game.State("health")), 700.0);
  EXPECT_EQ(Names(game.State("screens")), std::vector<std::string>{"HurtScreen"});
  EXPECT_TRUE(game.Run("heal", {"100"}));
  EXPECT_EQ(Number(game.State("health")), 800.0);
  EXPECT_TRUE(game.Run("spend-energy", {"250"}));
  EXPECT_EQ(Number(game.State("energy")), 750.0);
  EXPECT_TRUE(game.Run("add-energy", {"50"}));
  EXPECT_EQ(Number(game.State("energy")), 800.0);
  EXPECT_TRUE(game.Run("kill-reward"));
  EXPECT_TRUE(game.Run("atm"));
  // These totals are what the kill reward and the ATM give together. The session started with no
  // coins.
  EXPECT_EQ(Number(game.State("coins")), 200.0);
  EXPECT_EQ(Number(game.State("xp")), 50.0);

  EXPECT_TRUE(game.Run("rewarded-video"));
  // Without an argument the command plays the failed video. The next one, with "reward", adds 1000
  // to the 200 coins.
  EXPECT_EQ(Names(game.State("screens")), (std::vector<std::string>{"HurtScreen", "RewardedVideoFailureWindow"}));
  EXPECT_TRUE(game.Run("rewarded-video", {"reward"}));
  EXPECT_EQ(Number(game.State("coins")), 1200.0);
  // The reward must reach the store as well as the running total.
  EXPECT_EQ(game.Prefs().GetInt(keys::kCoins), 1200);

  EXPECT_TRUE(game.Run("pause"));
  // The pause gets 0.6 s before time has to stand still, while the resume below must act at once.
  game.world.StepSeconds(0.6);
  EXPECT_EQ(game.engine().GetTime().TimeScale(), 0.0f);
  EXPECT_TRUE(game.Run("resume"));
  EXPECT_EQ(game.engine().GetTime().TimeScale(), 1.0f);

  // 1000 damage against the 800 health left is more than enough to kill.
  EXPECT_TRUE(game.Run("damage", {"1000"}));
  EXPECT_TRUE(std::get<bool>(game.State("dead")));
  const std::vector<std::string> screens = Names(game.State("screens"));
  // The death screen is searched for rather than compared as a list, because earlier screens may
  // still be up.
  EXPECT_NE(std::find(screens.begin(), screens.end(), "DeathScreen"), screens.end());
}

TEST(GameManagerDebugTest, BadArgumentsAreRefusedWithoutChangingAnything) {
  test::GameplayWorld game;
  GameManager& gm = game.Start();
  // The rows cover missing, surplus, negative, empty and non-numeric arguments, trailing letters
  // as in "12x", a number too large for a 32-bit int and an axis value far out of range.
  const std::vector<std::pair<std::string, std::vector<std::string>>> refused = {
      {"damage", {}},           {"damage", {"-5"}},          {"damage", {"12x"}},
      {"damage", {"1", "2"}},   {"heal", {"99999999999"}},   {"spend-energy", {"ten"}},
      {"add-energy", {""}},     {"atm", {"1"}},              {"pause", {"now"}},
      {"kill-reward", {"a"}},   {"rewarded-video", {"all"}}, {"move", {"1"}},
      {"move", {"1", "fast"}},  {"move", {"500", "0"}},
  };
  for (const auto& [name, args] : refused) EXPECT_FALSE(game.Run(name, args)) << name;
  // All values must still be those of a fresh start, so a command may not apply part of its work
  // before refusing.
  EXPECT_EQ(gm.Health, 1000);
  EXPECT_EQ(gm.Energy, 1000);
  EXPECT_EQ(gm.Coins, 0);
  EXPECT_EQ(gm.EnemyKillCount, 0);
  EXPECT_FALSE(game.Shown("PauseScreen"));
}

// The trace's "pos" is the player robot's root, at its feet; scripts move the robot with the stick's axes.
TEST(GameplayPlayerTest, PosFollowsTheRobotWhileTheStickWalksItAndStaysWhenItStops) {
  test::GameplayWorld game;
  game.Start();
  game.world.StepSeconds(0.5);  // settled on the ground
  const Vec3 start = std::get<Vec3>(game.State("pos"));
  EXPECT_NEAR(start.y, 0.0f, 0.05f);
  game.engine().Input().SetAxis("Vertical", 1.0f);
  game.world.StepSeconds(2.0);
  const Vec3 moved = std::get<Vec3>(game.State("pos"));
  EXPECT_GT(moved.z - start.z, 3.0f);  // walking pace, along the camera's view
  EXPECT_NEAR(moved.x, start.x, 0.1f);
  EXPECT_NEAR(moved.y, start.y, 0.05f);

  // The robot gets a second to come to rest. Only drift after that counts against the limit of
  // 0.05.
  game.engine().Input().SetAxis("Vertical", 0.0f);
  game.world.StepSeconds(1.0);
  const Vec3 stopped = std::get<Vec3>(game.State("pos"));
  game.world.StepSeconds(0.5);
  EXPECT_LT(Distance(std::get<Vec3>(game.State("pos")), stopped), 0.05f);
}

}  // namespace
}  // namespace mc
