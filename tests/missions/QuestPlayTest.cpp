// Quest play on the gameplay scene, headless through the frame loop: the marker, the waves, the kill
// counting, the dropped item and its delivery, completion and the move along the chain.
#include "core/GameManager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "city/EnemyAIPre.h"
#include "city/EnemyHealth.h"
#include "city/mapPathCreator.h"
#include "core/PlayerPrefsKeys.h"
#include "missions/QuestData.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tests/content/GameplayWorld.h"

namespace mc {
namespace {

namespace keys = PlayerPrefsKeys;

// The gameplay scene on flat ground, with the stored chain position set before it starts.
class QuestPlayWorld {
 public:
  // The default of -1 writes no preference at all, so a test can tell "never stored" from a stored
  // 0. Stored() reads a missing value back as -1.
  explicit QuestPlayWorld(int stored_quest = -1) {
    if (stored_quest >= 0) game.Prefs().SetInt(keys::kCurrentQuest, stored_quest);
    // This pointer is set once. A later game.Start() hands back its manager as a return value and
    // leaves gm as it was, so a test that starts again must use that result.
    gm = &game.Start();
  }

  // Looked up from CurrentQuest on every call, so once the chain moves on it yields the next
  // quest's data. The reference is writable, and tests use it to bend a quest's numbers before the
  // fight begins.
  QuestData& Quest() { return *gm->QuestDataHolder->QuestDataContainer[static_cast<std::size_t>(gm->CurrentQuest)].Get(); }

  // What an answered call leaves: the countdowns are done, the quest is on and its continue button pressed.
  void Accept() {
    gm->CallScreenFirstTimeActive = false;
    gm->CallScreenTimeActive = false;
    gm->OnQuest = true;
    gm->ActivateQuest();
  }
  // Time passes only through Seconds and Frames, so a countdown never runs on between two
  // expectations.
  void Seconds(double s) { game.world.StepSeconds(s); }
  void Frames(int n) { game.world.Step(n); }

  // Stands the player on the object and lets the physics see it.
  void WalkInto(const GameObject& target) {
    gm->ActivePlayer->GetTransform().SetPosition(target.GetTransform().Position());
    Frames(3);
  }
  void WalkAway() {
    // Moves the player to the origin, so that a following WalkInto counts as a new arrival and not
    // as a continued overlap.
    gm->ActivePlayer->GetTransform().SetPosition(Vec3(0.0f));
    Frames(3);
  }

  // Accepted, past the agent's cutscene, at the marker, and the enemies switched on.
  void ReachFight() {
    // The order matters: the marker shows only once the agent's cutscene is over, and the enemies
    // follow a delay after the marker is reached. The extra 0.1 s steps just past each wait; a
    // quest with neither cutscene takes 0.1 s, three frames at the marker and then 2.1 s.
    Accept();
    Seconds(Quest().isShowAgentCutScene ? Quest().cutSceneTime + 0.1 : 0.1);
    WalkInto(*gm->QuestObject);
    Seconds(Quest().isShowGansterCutScene ? Quest().GanstersCutSceneTime + 2.1 : 2.1);
  }

  // Collects the living quest enemies among the children of QuestEnemies. The fallen go back to
  // the pool only about 3.1 s after death, so the Dead check keeps a body that is still active out
  // of the count.
  std::vector<GameObject*> ShownEnemies() {
    std::vector<GameObject*> out;
    Transform& pool = game.Find("QuestEnemies")->GetTransform();
    for (int i = 0; i < pool.ChildCount(); ++i) {
      GameObject& enemy = pool.GetChild(i)->Owner();
      const EnemyHealth* health = enemy.GetComponent<EnemyHealth>();
      if (enemy.ActiveSelf() && health && !health->Dead) out.push_back(&enemy);
    }
    return out;
  }
  // The damage is far more than an enemy is expected to hold, so one hit kills. The frame after it
  // lets the consequences settle before the next expectation.
  void Kill(GameObject& enemy) {
    enemy.GetComponent<EnemyHealth>()->DealDamage(100000);
    Frames(1);
  }
  // Wins the running quest's fight: its soldiers fall, or its boss reports its defeat.
  void WinFight() {
    // A boss quest is won with one reported kill; the boss itself takes no damage here. Other
    // quests need their full number of soldiers killed one by one.
    if (GameObject* boss = Quest().SpecialBossQuest.Get()) {
      gm->RegisterQuestEnemyKill(boss->GetTransform());
      Frames(1);
      return;
    }
    KillShown(Quest().NumberOfEnemies);
  }
  // Reads the list afresh for each kill, because a new wave can appear halfway: six kills in waves
  // of three need the enemies placed after the third. A failed ASSERT leaves only this function,
  // so the calling test carries on.
  void KillShown(int n) {
    for (int i = 0; i < n; ++i) {
      std::vector<GameObject*> shown = ShownEnemies();
      ASSERT_FALSE(shown.empty()) << "kill " << i;
      Kill(*shown.front());
    }
  }
  int Stored() { return game.Prefs().GetInt(keys::kCurrentQuest, -1); }
  // Builds the name from the one-based quest number, so CurrentQuest 0 with suffix "GL" counts
  // "Quest1GL". Read it before the chain moves on, or it counts the next quest's events instead.
  int Events(const std::string& suffix) { return game.AnalyticsCount("Quest" + std::to_string(gm->CurrentQuest + 1) + suffix); }

  test::GameplayWorld game;
  GameManager* gm = nullptr;
};

TEST(QuestPlayTest, SixEnemiesInWavesOfThreeCompleteOnTheSixthKill) {
  QuestPlayWorld w(2);  // the third quest: 6 enemies, 3 a wave
  ASSERT_EQ(w.Quest().NumberOfEnemies, 6);
  ASSERT_EQ(w.Quest().EnemyWaveNumber, 3);
  // Taken before anything is placed, as the baseline for both the three enemies that leave the
  // pool and the full pool at the end.
  const std::size_t pool = w.gm->EnemyPool.size();
  w.ReachFight();
  EXPECT_EQ(w.ShownEnemies().size(), 3u);
  EXPECT_EQ(w.gm->EnemyPool.size(), pool - 3);
  EXPECT_EQ(w.gm->MaximumQuestKillsText->GetText(), "6");
  // Two of three fall and one stays: a wave has to be cleared before the next one is placed.
  w.KillShown(2);
  EXPECT_EQ(w.ShownEnemies().size(), 1u);
  w.KillShown(1);  // the third kill places the next wave at once
  EXPECT_EQ(w.ShownEnemies().size(), 3u);
  EXPECT_EQ(w.gm->CurrentQuestKillsText->GetText(), "3");
  w.KillShown(2);
  EXPECT_FALSE(w.game.Shown("QuestCompletePopup"));
  w.KillShown(1);
  EXPECT_TRUE(w.game.Shown("QuestCompletePopup"));
  EXPECT_TRUE(w.game.Shown("QuestCompletedFightText"));
  EXPECT_FALSE(w.game.Shown("QuestKillBox"));
  EXPECT_EQ(w.Events("Complete"), 1);
  for (const char* event : {"AL", "GLCE", "GL"}) EXPECT_EQ(w.Events(event), 1) << event;
  // Completion sets the counter back to zero, so the six kills can't carry over into the next
  // quest.
  EXPECT_EQ(w.gm->QuestKillCount, 0);
  // The fallen are back in the pool 3.1 s after their deaths.
  w.Seconds(3.2);
  EXPECT_EQ(w.gm->EnemyPool.size(), pool);
}

TEST(QuestPlayTest, OnlyTheFirstFourPlacedEnemiesAreSwitchedOn) {
  QuestPlayWorld w(2);
  QuestData& q = w.Quest();
  q.EnemyWaveNumber = 6;
  q.NumberOfEnemies = 12;
  // The quest has four spawn points and the wave now asks for six, so the first two are added
  // again. Without them only four enemies would be placed and the limit on fighters would not
  // show.
  for (int k = 0; k < 2; ++k) q.EnemyLocations.push_back(q.EnemyLocations[static_cast<std::size_t>(k)]);
  w.ReachFight();
  const std::vector<GameObject*> shown = w.ShownEnemies();
  ASSERT_EQ(shown.size(), 6u);
  int fighting = 0;
  // Being shown and fighting are separate: all six objects are active, but only four have their AI
  // component enabled. The other two are the entries left in EnemyOccupiedLocation.
  for (GameObject* enemy : shown) fighting += enemy->GetComponent<EnemyAIPre>()->Enabled() ? 1 : 0;
  EXPECT_EQ(fighting, 4);
  EXPECT_EQ(w.gm->EnemyOccupiedLocation.size(), 2u);
}

TEST(QuestPlayTest, TheMarkerReachedTwiceStartsOneFight) {
  QuestPlayWorld w;
  w.ReachFight();
  EXPECT_FALSE(w.game.Shown("QuestMarker"));
  EXPECT_TRUE(w.gm->QuestSpawning);
  EXPECT_EQ(w.Events("GL"), 1);
  w.WalkAway();
  // Reaching the marker hid it, so it is switched on by hand to make a second arrival possible
  // while QuestSpawning is still set.
  w.gm->QuestObject->SetActive(true);
  w.WalkInto(*w.gm->QuestObject);
  w.Seconds(2.5);
  EXPECT_EQ(w.Events("GL"), 1);
  EXPECT_FALSE(w.game.Shown("QuestMarker"));
}

TEST(QuestPlayTest, ACollectQuestDropsTheItemBesideTheLastKillAndEndsAtTheDeliveryAgentsButton) {
  QuestPlayWorld w(1);  // the second quest: fight, then collect and deliver
  ASSERT_EQ(w.Quest().QuestType, QuestData::kCollectQuest);
  w.ReachFight();
  // Leaves one enemy standing so that its position can be read before it dies; the drop point is
  // worked out from there.
  w.KillShown(w.Quest().NumberOfEnemies - 1);
  std::vector<GameObject*> last = w.ShownEnemies();
  ASSERT_FALSE(last.empty());
  const Vec3 fell_at = last.front()->GetTransform().Position();
  w.Kill(*last.front());
  GameObject* item = w.gm->CollectibleItem.Get();
  ASSERT_NE(item, nullptr);
  const Vec3 at = item->GetTransform().Position();
  // The item lands 4 to the side on x and 1 lower: an enemy killed at (10, 1, 5) leaves it at (14,
  // 0, 5).
  EXPECT_NEAR(at.x, fell_at.x + 4.0f, 1e-3f);
  EXPECT_NEAR(at.y, fell_at.y - 1.0f, 1e-3f);
  EXPECT_NEAR(at.z, fell_at.z, 1e-3f);
  // The map path now ends at the item, so the player is led to it.
  EXPECT_EQ(mapPathCreator::Instance->endTransform.Get(), &item->GetTransform());
  EXPECT_EQ(w.Events("PItem"), 1);
  EXPECT_EQ(w.gm->QuestInstructionText->GetText(), w.Quest().CollectibleMessage);
  // Reaching the kill threshold doesn't complete a collect quest; that waits for the button at the
  // delivery agent.
  EXPECT_EQ(w.Events("Complete"), 0);

  w.WalkInto(*item);
  EXPECT_FALSE(item->ActiveSelf());
  EXPECT_TRUE(w.game.Shown("QuestCollectibleItemBox"));
  EXPECT_EQ(w.gm->QuestCollectibleItemBoxText->GetText(), w.Quest().CollectibleItemName);
  // The agent is not there at the moment of pickup. It appears within the next 2.1 s, at the
  // quest's delivery location.
  EXPECT_FALSE(w.game.Shown("QuestDeliveryAgent"));
  w.Seconds(2.1);
  GameObject& agent = *w.gm->QuestDeliveryObject;
  ASSERT_TRUE(agent.ActiveSelf());
  EXPECT_EQ(agent.GetTransform().Position(), w.Quest().DeliveryQuestLocation->Position());
  EXPECT_EQ(w.Events("Delivery"), 1);
  EXPECT_EQ(w.Events("Complete"), 0);

  w.WalkAway();
  w.WalkInto(agent);
  ASSERT_TRUE(w.game.Shown("EndQuestButton"));
  // While the closing dialogue is open the player can't be hurt and the normal interface is
  // hidden. The button press lifts the invincibility again.
  EXPECT_TRUE(w.gm->PlayerInvincible);
  EXPECT_FALSE(w.game.Shown("UserInterface"));
  EXPECT_EQ(w.game.Find("FinalDialogueText")->GetComponent<Text>()->GetText(), w.Quest().QuestEndMessage);
  EXPECT_TRUE(w.game.Find("EndQuestButton")->GetComponent<Button>()->Click());
  EXPECT_EQ(w.Events("Complete"), 1);
  EXPECT_FALSE(agent.ActiveSelf());
  EXPECT_FALSE(w.gm->PlayerInvincible);
  EXPECT_TRUE(w.game.Shown("QuestCompletePopup"));
  w.Seconds(10.2);
  EXPECT_FALSE(w.game.Shown("QuestCollectibleItemBox"));
}

TEST(QuestPlayTest, LeftoverKillsAfterTheThresholdDropNoSecondItem) {
  QuestPlayWorld w(1);
  w.ReachFight();
  w.KillShown(w.Quest().NumberOfEnemies);
  ASSERT_TRUE(w.gm->CollectibleItem);
  GameObject* first = w.gm->CollectibleItem.Get();
  Transform& somewhere = w.gm->ActivePlayer->GetTransform();
  // Reports kills directly, with no enemies involved. Comparing the pointer afterwards shows that
  // the first item is still the current one and was not replaced.
  for (int i = 0; i < 5; ++i) w.gm->RegisterQuestEnemyKill(somewhere);
  EXPECT_EQ(w.gm->CollectibleItem.Get(), first);
  EXPECT_EQ(w.Events("PItem"), 1);
}

TEST(QuestPlayTest, LeftoverKillsAfterAFightIsWonCompleteItOnceAndMoveTheChainOnce) {
  QuestPlayWorld fight;
  fight.ReachFight();
  fight.KillShown(fight.Quest().NumberOfEnemies);
  for (int i = 0; i < 5; ++i) fight.gm->RegisterQuestEnemyKill(fight.gm->ActivePlayer->GetTransform());
  // Checked before time moves on, since Events follows CurrentQuest and would look for the second
  // quest's name after the change.
  EXPECT_EQ(fight.Events("Complete"), 1);
  fight.Seconds(10.5);
  EXPECT_EQ(fight.gm->CurrentQuest, 1);
  // The quest has already been deactivated by its timer, so this call must not push the index from
  // 1 to 2.
  fight.gm->DeactivateQuest();  // a stray second run
  EXPECT_EQ(fight.gm->CurrentQuest, 1);
  EXPECT_EQ(fight.Stored(), 1);
}

TEST(QuestPlayTest, KillsCountOnlyWhileAQuestRuns) {
  QuestPlayWorld w;
  // The call needs a transform for the place of the kill; the player's serves, as only the
  // counters matter here.
  Transform& somewhere = w.gm->ActivePlayer->GetTransform();
  w.gm->RegisterQuestEnemyKill(somewhere);
  EXPECT_EQ(w.gm->QuestKillCount, 0);
  EXPECT_EQ(w.gm->WaveKillCount, 0);
  w.ReachFight();
  w.gm->RegisterQuestEnemyKill(somewhere);
  EXPECT_EQ(w.gm->QuestKillCount, 1);
  // State returns a variant, and std::get throws if it holds another type. The kill count
  // therefore has to be published as a double and the quest flag as a bool.
  EXPECT_EQ(std::get<double>(w.game.State("quest_kills")), 1.0);
  EXPECT_EQ(std::get<bool>(w.game.State("on_quest")), true);
}

TEST(QuestPlayTest, CompletionTextsFollowTheQuestNumber) {
  QuestPlayWorld w;
  // The texts are compared character by character, including the space that opens the third.
  // Numbers 6, 7 and 0 share one text.
  const struct {
    int number;
    const char* text;
  } rows[] = {{1, "Super Speed Upgraded!"},     {2, "Shooting Skills Upgraded!"},
              {3, " Combat Skills Enhanced!"},  {4, "Driving Skills Increased!"},
              {5, "Flying Skills Increased!"},  {6, "Robot Health Increaased"},
              {7, "Robot Health Increaased"},   {0, "Robot Health Increaased"}};
  for (const auto& row : rows) {
    // Hidden before each row, so that finding it shown afterwards proves this call opened it.
    w.gm->PowerUpWindow->SetActive(false);
    w.gm->FlashPowerUpText(row.number);
    EXPECT_EQ(w.gm->PowerUpText->GetText(), row.text) << row.number;
    EXPECT_TRUE(w.game.Shown("PowerUpWindow"));
  }
  // Through a completion: the fifth quest shows the flying message.
  QuestPlayWorld fifth(4);
  fifth.ReachFight();
  fifth.KillShown(fifth.Quest().NumberOfEnemies);
  // The stored index 4 is quest number 5, which picks the fifth row's text.
  EXPECT_EQ(fifth.gm->PowerUpText->GetText(), "Flying Skills Increased!");
  EXPECT_EQ(fifth.gm->QuestInstructionText->GetText(), "Quest Completed!");
}

TEST(QuestPlayTest, TenSecondsAfterCompletionTheChainMovesOnAndIsStored) {
  QuestPlayWorld w;
  w.ReachFight();
  w.KillShown(w.Quest().NumberOfEnemies);
  // Together the two waits come to 10.1 s and straddle the ten-second mark: at 9.8 s nothing has
  // moved or been stored, and 0.3 s later everything has.
  w.Seconds(9.8);
  EXPECT_EQ(w.gm->CurrentQuest, 0);
  EXPECT_EQ(w.Stored(), -1);
  EXPECT_FALSE(w.game.world.log.Contains("DeactiveQuest()"));
  w.Seconds(0.3);
  EXPECT_TRUE(w.game.world.log.Contains("DeactiveQuest()"));
  EXPECT_EQ(w.gm->CurrentQuest, 1);
  EXPECT_EQ(w.Stored(), 1);
  EXPECT_FALSE(w.gm->OnQuest);
  EXPECT_TRUE(w.gm->CallScreenTimeActive);
  EXPECT_TRUE(w.gm->ShowIncomingQuestTime);
  EXPECT_EQ(w.gm->CurrentQuestData.Get(), w.gm->QuestDataHolder->QuestDataContainer[1].Get());
  EXPECT_FALSE(w.game.Shown("QuestCompletePopup"));
  EXPECT_EQ(std::get<double>(w.game.State("quest")), 1.0);
  // Only the robot's own form buttons are offered again.
  EXPECT_TRUE(w.game.Shown("RobotTransformationButtons") || !w.gm->RobotTransformationButtons);
  // Each of these references may be empty, which counts as not offered. ActiveInHierarchy also
  // takes a button as hidden when one of its parents is off.
  for (const Ref<GameObject>* other : {&w.gm->CarTransformationButtons, &w.gm->FlyingCarTransformationButtons,
                                       &w.gm->PantharTransformationButtons})
    EXPECT_TRUE(!*other || !(*other)->ActiveInHierarchy());
}

TEST(QuestPlayTest, DyingMidQuestStoresNothing) {
  QuestPlayWorld w;
  w.ReachFight();
  w.KillShown(2);
  w.gm->PlayerDamage(100000);
  EXPECT_TRUE(w.gm->Dead);
  // Longer than the ten seconds a completed quest takes to move the chain, so a move wrongly set
  // going by the death would show here.
  w.Seconds(12.0);
  EXPECT_EQ(w.Stored(), -1);
  EXPECT_EQ(w.gm->CurrentQuest, 0);
  EXPECT_EQ(w.Events("Complete"), 0);
}

TEST(QuestPlayTest, AfterTheSeventhQuestNoCallFollowsAndTheNextStartWrapsToTheFirst) {
  QuestPlayWorld w(6);
  w.ReachFight();
  // The seventh quest may be won through a boss, so this uses WinFight and not a plain count of
  // kills.
  w.WinFight();
  w.Seconds(10.2);
  // The stored value becomes 7, one past the last index, and marks the chain as finished. The next
  // start turns it into 0 and writes that back.
  EXPECT_EQ(w.Stored(), 7);
  EXPECT_FALSE(w.gm->UseQuest);
  EXPECT_FALSE(w.gm->CallScreenTimeActive);
  EXPECT_FALSE(w.gm->ShowIncomingQuestTime);
  EXPECT_FALSE(w.game.Shown("QuestInstructionBox"));
  EXPECT_FALSE(w.game.Run("quest-activate"));

  GameManager& next = w.game.Start();  // the next gameplay start
  EXPECT_EQ(w.Stored(), 0);
  EXPECT_EQ(next.CurrentQuest, 0);
  EXPECT_TRUE(next.UseQuest);
}

TEST(QuestPlayTest, StartingAgainFromTheTransformPromptLeavesTheChainIndexAlone) {
  QuestPlayWorld w;
  w.ReachFight();
  w.gm->checkButtonPressed(true);
  w.gm->isButtonPressedFun();  // landed: the fight's start runs a second time 2.5 s later
  EXPECT_FALSE(w.gm->isButtonPressed);
  w.Seconds(2.6);
  // The fight's start has run twice, yet the index is still 0: only completion moves the chain,
  // and it does so once.
  EXPECT_EQ(w.Events("GL"), 2);
  EXPECT_EQ(w.gm->CurrentQuest, 0);
  w.KillShown(w.Quest().NumberOfEnemies);
  w.Seconds(10.2);
  EXPECT_EQ(w.gm->CurrentQuest, 1);
  EXPECT_EQ(w.Stored(), 1);
}

TEST(QuestPlayTest, TheAgentCutscenePlaysOnTheFirstStartOfAQuestOnly) {
  QuestPlayWorld w;
  ASSERT_TRUE(w.Quest().isShowAgentCutScene);
  w.Accept();
  EXPECT_TRUE(w.gm->isCutScenePlaying);
  EXPECT_EQ(w.Events("ALCS"), 1);
  // The second event waits for the cutscene to end, so it is still absent here. The count of 2 at
  // the end is one from after the cutscene and one from the repeated offer.
  EXPECT_EQ(w.Events("AL"), 0);
  EXPECT_FALSE(w.game.Shown("QuestMarker"));
  w.Seconds(w.Quest().cutSceneTime + 0.1);
  EXPECT_FALSE(w.gm->isCutScenePlaying);
  EXPECT_EQ(w.Events("ALCE"), 1);
  EXPECT_TRUE(w.game.Shown("QuestMarker"));
  // The same quest offered again in this run goes straight to its marker.
  w.gm->QuestObject->SetActive(false);
  w.Accept();
  EXPECT_EQ(w.Events("ALCS"), 1);
  EXPECT_EQ(w.Events("AL"), 2);
}

TEST(QuestPlayTest, BrokenQuestContentIsLoggedAndPlacesWhatItCan) {
  {
    QuestPlayWorld w(2);
    // One enemy is left for a wave of three, so one is placed and the shortage is logged.
    w.gm->EnemyPool.resize(1);
    w.ReachFight();
    EXPECT_EQ(w.ShownEnemies().size(), 1u);
    EXPECT_TRUE(w.game.world.log.Contains("the enemy pool is empty"));
    w.KillShown(1);  // the short wave is down: the next one comes from what the pool has back
    EXPECT_EQ(w.gm->QuestKillCount, 1);
  }
  {
    QuestPlayWorld w(2);
    w.Quest().EnemyWaveNumber = 6;  // four spawn points
    w.ReachFight();
    // Spawn points 0 to 3 are used, and index 4 is the first one missing.
    EXPECT_EQ(w.ShownEnemies().size(), 4u);
    EXPECT_TRUE(w.game.world.log.Contains("has no enemy spawn point 4"));
  }
  {
    QuestPlayWorld w(2);
    w.Quest().EnemyLocations.clear();
    w.ReachFight();
    EXPECT_TRUE(w.ShownEnemies().empty());
    EXPECT_TRUE(w.game.world.log.Contains("has no enemy spawn point 0"));
  }
  {
    QuestPlayWorld w;
    // With one cutscene in the list only index 0 is valid. The quest skips the cutscene and shows
    // its marker straight away, so the player is not stuck.
    w.Quest().CutSceneIndex = 3;  // the list holds one
    w.Accept();
    EXPECT_TRUE(w.game.world.log.Contains("has no agent cutscene 3"));
    EXPECT_FALSE(w.gm->isCutScenePlaying);
    EXPECT_TRUE(w.game.Shown("QuestMarker"));
  }
  {
    QuestPlayWorld w(1);
    w.Quest().Collectible.reset();
    w.ReachFight();
    w.KillShown(w.Quest().NumberOfEnemies);
    EXPECT_TRUE(w.game.world.log.Contains("has no collectible to drop"));
    EXPECT_FALSE(w.gm->CollectibleItem);
    // The event is still counted although no item could be dropped.
    EXPECT_EQ(w.Events("PItem"), 1);
  }
}

TEST(QuestPlayTest, GotoObjectiveStandsThePlayerThreeMetresFromWhatTheQuestAsksFor) {
  QuestPlayWorld w;
  const Vec3 start = w.gm->ActivePlayer->GetTransform().Position();
  // The command reports success even with no objective, so the unchanged position is what shows
  // that it did nothing.
  EXPECT_TRUE(w.game.Run("goto-objective"));  // nothing to go to yet: the player stays
  EXPECT_EQ(w.gm->ActivePlayer->GetTransform().Position(), start);
  w.Accept();
  w.Seconds(w.Quest().cutSceneTime + 0.1);
  // Measures over the ground only and ignores height: an offset of (3, 7, 4) gives 5.
  auto distance_to = [&](const GameObject& o) {
    const Vec3 d = o.GetTransform().Position() - w.gm->ActivePlayer->GetTransform().Position();
    return std::sqrt(d.x * d.x + d.z * d.z);
  };
  ASSERT_TRUE(w.game.Run("goto-objective"));
  EXPECT_NEAR(distance_to(*w.gm->QuestObject), 3.0f, 0.05f);
  EXPECT_NEAR(w.gm->ActivePlayer->GetTransform().Position().y, 0.0f, 0.05f);
  // Facing the objective, at once.
  Vec3 to_objective = w.gm->QuestObject->GetTransform().Position() - w.gm->ActivePlayer->GetTransform().Position();
  Vec3 facing = w.gm->ActivePlayer->GetTransform().Forward();
  // Height is dropped from both directions, so a marker above or below the player doesn't add to
  // the angle.
  to_objective.y = facing.y = 0.0f;
  EXPECT_LT(Angle(facing, to_objective), 0.5f);
  w.Frames(2);
  EXPECT_TRUE(w.gm->QuestSpawning);  // the marker's volume reaches the robot there
  w.Seconds(2.1);
  ASSERT_TRUE(w.game.Run("goto-objective"));  // now the nearest quest enemy
  // Starts far above any real distance. If no enemy is shown it stays there and the check below
  // fails.
  float nearest = 1e9f;
  for (GameObject* enemy : w.ShownEnemies()) nearest = std::min(nearest, distance_to(*enemy));
  EXPECT_NEAR(nearest, 3.0f, 0.3f);
}

}  // namespace
}  // namespace mc
