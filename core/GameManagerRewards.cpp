// GameManager rewards: kill coins and XP, ATM coins, the respect flash and the watch-a-video coin windows.
#include "core/GameManager.h"

#include "core/GameManagerHelpers.h"
#include "missions/QuestData.h"
#include "platform/ui/Text.h"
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

void GameManager::RegisterQuestEnemyKill(Transform& Caller) {
  // Roaming and mob enemies can die while no quest runs; those kills must not count toward the next one.
  // Once the fight is won, leftovers that die after change nothing: one completion, one dropped item.
  if (!OnQuest || QuestFightWon) return;
  QuestKillCount = AddSaturated(QuestKillCount, 1);
  WaveKillCount = AddSaturated(WaveKillCount, 1);
  QuestData* quest = CurrentQuestData.Get();
  if (!quest) return;
  const bool boss = static_cast<bool>(quest->SpecialBossQuest);
  if (!boss)
    if (Text* kills = CurrentQuestKillsText.Get()) kills->SetText(std::to_string(QuestKillCount));
  if (QuestKillCount >= quest->NumberOfEnemies) {
    QuestSpawning = false;
    QuestFightWon = true;
    if (quest->QuestType == QuestData::kFightQuest) {
      Show(QuestCompletedFightText, true);
      CompleteQuest();
    } else if (quest->QuestType == QuestData::kCollectQuest) {
      InstantiateQuestCollectible(Caller);
    }
    return;
  }
  // A wave the pool could not fill completes when the enemies it did place are down.
  const int wave = QuestWavePlaced > 0 && QuestWavePlaced < quest->EnemyWaveNumber ? QuestWavePlaced
                                                                                   : quest->EnemyWaveNumber;
  if (WaveKillCount >= wave) {
    WaveKillCount = 0;
    SpawnQuestEnemies();
  }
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
