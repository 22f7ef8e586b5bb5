// GameManager wanted-level hooks: the second-nearest spawn pick, and hooks that dispatch nothing.
#include "core/GameManager.h"

#include <vector>

#include <gtest/gtest.h>

#include "tests/content/GameplayWorld.h"

namespace mc {
namespace {

// Table cases check which index GetIndexOfLowestValue returns, and one running gameplay scene
// checks how the wanted-level hooks of GameManager affect its points. The parameterised test body
// runs once per table entry. The scene test calls the hooks before it registers a kill, so a total
// of zero there belongs to the hooks alone.
struct LowestCase {
  std::vector<float> values;
  int index;
};

class GameManagerLowestValueTest : public testing::TestWithParam<LowestCase> {};

TEST_P(GameManagerLowestValueTest, PicksTheSecondSmallestWithTheEarlierOfEqualsAsSmaller) {
  EXPECT_EQ(GameManager::GetIndexOfLowestValue(GetParam().values), GetParam().index);
}

// In {5, 3, 8} the smallest is 3 and the next is 5, hence index 0. In {2, 2} the first 2 counts as
// the smaller, hence index 1.
INSTANTIATE_TEST_SUITE_P(Cases, GameManagerLowestValueTest,
                         testing::Values(LowestCase{{5, 3, 8}, 0}, LowestCase{{3, 5, 8}, 1}, LowestCase{{2, 2}, 1},
                                         LowestCase{{7}, 0}, LowestCase{{}, 0}, LowestCase{{9, 4, 6, 1}, 1},
                                         LowestCase{{1, 9, 4, 6}, 2}));

TEST(GameManagerWantedTest, TheHooksLightNothingAndOnlyPoliceKillsAreCounted) {
  test::GameplayWorld game;
  GameManager& gm = game.Start();
  for (int i = 0; i < 20; ++i) {
    gm.IncreaseWantedLevel(5);
    gm.SpawnPoliceCars();
    gm.ResetWantedLevelTimer();
  }
  gm.CheckWantedLevel();
  gm.WantedLevelTimer();
  gm.EvadePoliceCars();
  game.world.Step();
  EXPECT_EQ(gm.WantedLevelPoints, 0);
  EXPECT_FALSE(game.Shown("WantedLevelTextFlash"));
  // The argument is the number of points added, so 3 and then 4 give 7.
  gm.RegisterPoliceKill(3);
  gm.RegisterPoliceKill(4);
  EXPECT_EQ(gm.WantedLevelPoints, 7);
  EXPECT_EQ(gm.MaximumNumberOfPoliceCars, 2);
  EXPECT_EQ(gm.MaximumNumberOfFlyingEnemies, 2);
}

}  // namespace
}  // namespace mc
