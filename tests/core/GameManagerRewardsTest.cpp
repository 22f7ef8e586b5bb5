// GameManager rewards on the gameplay scene: kills, ATMs and the watch-a-video coin windows.
#include "core/GameManager.h"

#include <climits>

#include <gtest/gtest.h>

#include "core/PlayerPrefsKeys.h"
#include "platform/ui/Text.h"
#include "tests/content/GameplayWorld.h"

namespace mc {
namespace {

namespace keys = PlayerPrefsKeys;

TEST(GameManagerRewardsTest, AKillStoresItsCoinsAtOnceWhileItsXPIsOnlyShown) {
  test::GameplayWorld game;
  // Balances go into the store before Start, because the manager reads them while starting up.
  game.Prefs().SetInt(keys::kCoins, 500);
  game.Prefs().SetInt(keys::kXP, 70);
  GameManager& gm = game.Start();
  // The argument goes to KillPoints. The kill also pays 100 coins (500 to 600) and 50 XP (70 to
  // 120).
  gm.RegisterEnemyKill(3);
  EXPECT_EQ(gm.KillPoints, 3);
  EXPECT_EQ(gm.EnemyKillCount, 1);
  EXPECT_EQ(gm.Coins, 600);
  EXPECT_EQ(game.Prefs().GetInt(keys::kCoins), 600);
  EXPECT_EQ(gm.CoinsText->GetText(), "600");
  EXPECT_EQ(gm.XP, 120);
  EXPECT_EQ(gm.XpText->GetText(), "120");
  // The store keeps the old 70 while the field and label show 120, so a kill alone doesn't save
  // XP.
  EXPECT_EQ(game.Prefs().GetInt(keys::kXP), 70);
  EXPECT_TRUE(game.Shown("CoinsFlashText"));
  EXPECT_TRUE(game.Shown("XPFlashText"));

  gm.AddCoinsByATM();
  EXPECT_EQ(game.Prefs().GetInt(keys::kCoins), 700);
  EXPECT_EQ(gm.CoinsText->GetText(), "700");
}

TEST(GameManagerRewardsTest, ABalanceAtTheLimitStaysThereInsteadOfWrapping) {
  test::GameplayWorld game;
  game.Prefs().SetInt(keys::kCoins, INT_MAX - 50);
  game.Prefs().SetInt(keys::kXP, INT_MAX);
  GameManager& gm = game.Start();
  // Adding 100 to INT_MAX - 50 would pass the limit by 50. Signed overflow is undefined in C++, so
  // the sum has to be capped without ever overflowing. A kill worth 0 points still pays coins and
  // XP.
  gm.RegisterEnemyKill(0);
  EXPECT_EQ(game.Prefs().GetInt(keys::kCoins), INT_MAX);
  EXPECT_EQ(gm.XP, INT_MAX);
}

TEST(GameManagerRewardsTest, WithNoVideoReadyYesShowsTheFailureWindow) {
  test::GameplayWorld game;
  GameManager& gm = game.Start();
  gm.OpenRewardedVideoWindow();
  EXPECT_TRUE(game.Shown("RewardedVideoQuestionWindow"));
  gm.YesToRewardedVideo();
  EXPECT_FALSE(game.Shown("RewardedVideoQuestionWindow"));
  EXPECT_TRUE(game.Shown("RewardedVideoFailureWindow"));
  // A failed attempt pays nothing: the balance stays at the 0 it started with.
  EXPECT_EQ(gm.Coins, 0);
  gm.BackFromRewardedFailure();
  EXPECT_FALSE(game.Shown("RewardedVideoFailureWindow"));

  // Opening again after a failure shows that the failure path leaves the window usable.
  gm.OpenRewardedVideoWindow();
  gm.NoToRewardedVideo();
  EXPECT_FALSE(game.Shown("RewardedVideoQuestionWindow"));
}

TEST(GameManagerRewardsTest, AWatchedVideoAddsAThousandStoredCoinsAndALaterKillAddsOnTop) {
  test::GameplayWorld game;
  game.Prefs().SetInt(keys::kCoins, 40);
  GameManager& gm = game.Start();
  gm.OpenRewardedVideoWindow();
  // Called directly, without YesToRewardedVideo, so it must close the question window itself.
  gm.AddCoinsByVideo();  // the reward action
  EXPECT_FALSE(game.Shown("RewardedVideoQuestionWindow"));
  EXPECT_TRUE(game.Shown("RewardedVideoSuccessWindow"));
  EXPECT_EQ(game.Prefs().GetInt(keys::kCoins), 1040);
  EXPECT_EQ(gm.CoinsText->GetText(), "1040");
  gm.BackFromRewardedSuccess();
  EXPECT_FALSE(game.Shown("RewardedVideoSuccessWindow"));

  // 1040 + 100 = 1140. The video reward must update the balance that kills add to, not just the
  // store: a stale 40 would overwrite the stored coins with 140.
  gm.RegisterEnemyKill(0);
  EXPECT_EQ(game.Prefs().GetInt(keys::kCoins), 1140);
}

TEST(GameManagerRewardsTest, AGangDeathFlashesTheRespectLabel) {
  test::GameplayWorld game;
  GameManager& gm = game.Start();
  ASSERT_FALSE(game.Shown("RespectFlashText"));
  gm.FlashRespectText();
  EXPECT_TRUE(game.Shown("RespectFlashText"));
}

}  // namespace
}  // namespace mc
