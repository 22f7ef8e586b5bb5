// GameManager rewards: kill coins and XP, ATM coins, the respect flash and the watch-a-video coin windows.
#include "core/GameManager.h"

#include "core/GameManagerHelpers.h"
#include "services/PellimorAdsHelperClass.h"

namespace mc {

using namespace game_manager_detail;

void GameManager::RegisterEnemyKill(int _KillPoints) {
  KillPoints = _KillPoints;
  EnemyKillCount = AddSaturated(EnemyKillCount, 1);
  Coins = AddSaturated(Coins, kKillCoins);
  ShowCoins();
  StoreCoins();
  // XP earned in play is shown only; the next scene load reads the stored value again.
  XP = AddSaturated(XP, kKillXP);
  ShowXP();
  ShowIfHidden(CoinsFlashText);
  ShowIfHidden(XPFlashText);
}

void GameManager::RegisterQuestEnemyKill(Transform& /*Caller*/) {
  // Roaming and mob enemies can die while no quest runs; those kills must not count toward the next one.
  if (!OnQuest) return;
  QuestKillCount = AddSaturated(QuestKillCount, 1);
  WaveKillCount = AddSaturated(WaveKillCount, 1);
}

void GameManager::AddCoinsByATM() {
  Coins = AddSaturated(Coins, kATMCoins);
  ShowCoins();
  StoreCoins();
  ShowIfHidden(CoinsFlashText);
}

void GameManager::FlashRespectText() { ShowIfHidden(RespectFlashText); }

void GameManager::OpenRewardedVideoWindow() { Show(RewardedVideoQuestionWindow, true); }

void GameManager::NoToRewardedVideo() { Show(RewardedVideoQuestionWindow, false); }

void GameManager::YesToRewardedVideo() {
  if (PellimorAdsHelperClass::IsRewardedAvailable()) {
    // The reward may arrive after this scene is gone; the handle then reads as none.
    Ref<GameManager> self = RefTo(this);
    PellimorAdsHelperClass::ShowRewardedVideo([self] {
      if (GameManager* manager = self.Get()) manager->AddCoinsByVideo();
    });
    return;
  }
  Show(RewardedVideoFailureWindow, true);
  Show(RewardedVideoQuestionWindow, false);
}

void GameManager::AddCoinsByVideo() {
  Show(RewardedVideoQuestionWindow, false);
  Coins = AddSaturated(Coins, kVideoCoins);
  ShowCoins();
  StoreCoins();
  Show(RewardedVideoSuccessWindow, true);
}

void GameManager::BackFromRewardedSuccess() { Show(RewardedVideoSuccessWindow, false); }

void GameManager::BackFromRewardedFailure() { Show(RewardedVideoFailureWindow, false); }

}  // namespace mc
