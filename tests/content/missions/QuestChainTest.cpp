// The quest chain's content on the built gameplay scene: seven complete records, enough quest enemies for
// every wave, places spread over the city, and the names code and content share.
#include "content/missions/QuestChain.h"

#include <cmath>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "city/EnemyHealth.h"
#include "content/missions/QuestStory.h"
#include "missions/CollectibleQuestItem.h"
#include "missions/QuestData.h"
#include "missions/QuestEnding.h"
#include "missions/QuestPlayer.h"
#include "platform/anim/Animator.h"
#include "platform/runtime/Template.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/Button.h"
#include "tests/content/GameplayWorld.h"

namespace mc {
namespace {

// The order of the container is kept, and the tests lean on it: index 0 is the first quest and the
// last entry is the boss fight. The pointers are borrowed from the scene, so they must not outlive
// the game.
std::vector<QuestData*> ChainRecords(GameManager& gm) {
  std::vector<QuestData*> out;
  for (const Ref<QuestData>& q : gm.QuestDataHolder->QuestDataContainer) out.push_back(q.Get());
  return out;
}

// The pool is counted once, then every record is held against that count and against its own
// fields. SCOPED_TRACE numbers the quests from 1 in a failure message.
TEST(QuestChainTest, SevenCompleteQuestsWithAPoolOfAtLeastTwiceEveryWave) {
  test::GameplayWorld game;
  GameManager& gm = game.Start();
  ASSERT_TRUE(gm.QuestDataHolder);
  const std::vector<QuestData*> quests = ChainRecords(gm);
  ASSERT_EQ(quests.size(), 7u);
  EXPECT_EQ(gm.TotalNumberOfQuests, 7);
  EXPECT_TRUE(gm.UseQuest);
  int pool = 0;
  for (const Ref<GameObject>& o : gm.EnemyPool) {
    ASSERT_TRUE(o);
    // Pool members must start inactive; they are bodies held ready, not soldiers already standing
    // in the city.
    EXPECT_FALSE(o->ActiveSelf());
    const EnemyHealth* health = o->GetComponent<EnemyHealth>();
    ASSERT_NE(health, nullptr);
    EXPECT_TRUE(health->QuestEnemy);
    EXPECT_TRUE(health->PoolableEnemy);
    ++pool;
  }
  int collect = 0;
  for (std::size_t i = 0; i < quests.size(); ++i) {
    SCOPED_TRACE("quest " + std::to_string(i + 1));
    QuestData& q = *quests[i];
    // A quest with waves of 4 needs a pool of at least 8.
    EXPECT_GE(pool, 2 * q.EnemyWaveNumber);
    EXPECT_GT(q.EnemyWaveNumber, 0);
    // Waves come out even, so no soldier is left standing; a boss fight is its one kill.
    if (!q.SpecialBossQuest) {
      // For example, 12 enemies in waves of 4 make three full waves, while 10 would leave a
      // remainder of 2.
      EXPECT_EQ(q.NumberOfEnemies % q.EnemyWaveNumber, 0);
    }
    // One wave must find at least as many places as it has soldiers.
    EXPECT_GE(static_cast<int>(q.EnemyLocations.size()), q.EnemyWaveNumber);
    EXPECT_TRUE(q.UseAgentLocation);
    EXPECT_TRUE(q.QuestLocation && q.QuestStarterPosition);
    // The count is stored beside the list, so the two can drift apart when a line is added. The
    // clips are held to the same length, one for each line.
    EXPECT_EQ(q.NumberOfDialogs, static_cast<int>(q.Dialogs.size()));
    EXPECT_EQ(q.DialogsClips.size(), q.Dialogs.size());
    for (const AudioClipPtr& clip : q.DialogsClips) EXPECT_TRUE(clip && clip->Duration() > 0.3);
    for (const std::string* text : {&q.QuestStartInstruction, &q.QuestStartText, &q.QuestReachMessage,
                                    &q.QuestDescriptionText, &q.QuestVideoText})
      EXPECT_FALSE(text->empty());
    EXPECT_TRUE(q.QuestDialogsAudioSource);
    EXPECT_GE(q.CharacterNumber, 0);
    // The number picks one of the agent looks, so the valid range runs from 0 to one below their
    // count.
    EXPECT_LT(q.CharacterNumber, static_cast<int>(QuestAgentLooks().size()));
    // Read this as an implication: only a quest that shows the cutscene needs a container reaching
    // past its index. Index 0 needs one entry, index 2 needs three.
    EXPECT_TRUE(!q.isShowAgentCutScene || static_cast<int>(q.CutSceneContainer.size()) > q.CutSceneIndex);
    EXPECT_TRUE(!q.isShowGansterCutScene || static_cast<int>(q.GanstersCutSceneContainer.size()) > q.CutSceneIndex);
    if (q.QuestType == QuestData::kCollectQuest) {
      ++collect;
      // This has to be an assertion that stops the test, because the item is dereferenced a few
      // lines below.
      ASSERT_TRUE(q.Collectible);
      EXPECT_TRUE(q.DeliveryQuestLocation);
      EXPECT_FALSE(q.CollectibleItemName.empty());
      EXPECT_FALSE(q.QuestEndMessage.empty());
      EXPECT_TRUE(q.CollectibleClip && q.deliveryQuestClip && q.deliveryQuestClipNow);
      GameObject& item = game.engine().Instantiate(*q.Collectible);
      const CollectibleQuestItem* pickup = item.GetComponent<CollectibleQuestItem>();
      ASSERT_NE(pickup, nullptr);
      EXPECT_TRUE(pickup->DeliverItem);
      // The trial copy is removed at once, so it does not stay in the scene while the next records
      // are checked.
      game.engine().DestroyImmediate(item);
    } else {
      EXPECT_EQ(q.QuestType, QuestData::kFightQuest);
    }
  }
  EXPECT_GE(collect, 2);
}

TEST(QuestChainTest, TheMarkerTheItemsAndTheDeliveryAgentCarryWhatTheCodeLooksFor) {
  test::GameplayWorld game;
  GameManager& gm = game.Start();
  ASSERT_TRUE(gm.QuestObject);
  EXPECT_NE(gm.QuestObject->GetComponent<QuestPlayer>(), nullptr);
  ASSERT_TRUE(gm.QuestDeliveryObject);
  const QuestEnding* ending = gm.QuestDeliveryObject->GetComponent<QuestEnding>();
  ASSERT_NE(ending, nullptr);
  // CharacterNumber is bounded by the same list of looks in the test above, so equal sizes mean
  // that each valid number also has a character here.
  EXPECT_EQ(ending->Characters.size(), QuestAgentLooks().size());
  for (const Ref<GameObject>& character : ending->Characters) {
    ASSERT_TRUE(character);
    const Animator* animator = character->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    // These names are plain strings shared with the animator's controller, so renaming a trigger
    // on one side only fails here.
    for (const char* trigger : {"TalkA", "TalkB", "Idle"}) EXPECT_TRUE(animator->HasParameter(trigger)) << trigger;
  }
  EXPECT_TRUE(ending->Cam && ending->FinalDialogueText && ending->Particles);
  GameObject* button = game.Find("EndQuestButton");
  ASSERT_NE(button, nullptr);
  EXPECT_NE(button->GetComponent<Button>(), nullptr);
  EXPECT_TRUE(gm.QuestStarterObject);
  for (const Ref<GameObject>* hud : {&gm.QuestKillBox, &gm.QuestCompletePopup, &gm.PowerUpWindow, &gm.WinningParticles,
                                     &gm.QuestCollectibleItemBox, &gm.QuestInstructionBox, &gm.QuestCompletedFightText,
                                     &gm.AgentImage})
    EXPECT_TRUE(*hud);
  EXPECT_TRUE(gm.PopUpScreenButton && gm.PopUpScreenText && gm.PowerUpText && gm.CurrentQuestKillsText &&
              gm.MaximumQuestKillsText && gm.QuestCollectibleItemBoxText && gm.QuestInstructionText);
}

TEST(QuestChainTest, QuestPlacesAreCrossingsSpreadOverTheCity) {
  test::GameplayWorld game(GameplaySceneOptions{});
  GameManager& gm = game.Start();
  const std::vector<QuestData*> quests = ChainRecords(gm);
  ASSERT_EQ(quests.size(), 7u);
  std::vector<Vec3> places;
  for (QuestData* q : quests) {
    places.push_back(q->QuestLocation->Position());
    // Only some quests have a delivery place, so the list can be longer than the seven quest
    // locations.
    if (q->DeliveryQuestLocation) places.push_back(q->DeliveryQuestLocation->Position());
  }
  for (std::size_t a = 0; a < places.size(); ++a)
    for (std::size_t b = a + 1; b < places.size(); ++b) {
      // Height is left out, so two places one above the other count as zero apart. Each pair is
      // measured, including a quest's own start and delivery.
      const Vec3 d = places[a] - places[b];
      EXPECT_GT(std::sqrt(d.x * d.x + d.z * d.z), 50.0f) << a << " " << b;
    }
}

TEST(QuestChainTest, TheScenesBossIsTheLastQuestsFightAtItsOwnPlaces) {
  test::GameplayWorld game;
  // The index counts from 0, so 6 is the seventh quest, the one reported below as Quest7Complete.
  // It is stored before Start so that it is in place when the scene comes up.
  game.Prefs().SetInt("CurrentQuest", 6);
  GameManager& gm = game.Start();
  QuestData& last = *gm.QuestDataHolder->QuestDataContainer.back();
  GameObject* boss = game.Find("BossEnemy");
  ASSERT_NE(boss, nullptr);
  EXPECT_EQ(last.SpecialBossQuest.Get(), boss);
  EXPECT_EQ(last.NumberOfEnemies, 1);
  EXPECT_FALSE(game.world.log.Contains("the scene has no BossEnemy"));
  ASSERT_FALSE(last.EnemyLocations.empty());
  for (const Ref<Transform>& spot : last.EnemyLocations) EXPECT_EQ(spot->Parent()->Owner().Name(), "BossEnemyLocations");

  // The flags are set by hand to go straight to the fight. ActivateQuest then places the boss, and
  // PlayQuest follows only after its place has been checked.
  gm.CallScreenFirstTimeActive = false;
  gm.OnQuest = true;
  gm.ActivateQuest();
  game.world.Step();
  EXPECT_TRUE(boss->ActiveSelf());  // placed at one of its places
  bool at_spawn = false;
  // The positions are compared exactly, which works because just one step has passed since the
  // boss was placed.
  for (const Ref<Transform>& spot : last.EnemyLocations) at_spawn |= spot->Position() == boss->GetTransform().Position();
  EXPECT_TRUE(at_spawn);
  gm.PlayQuest();
  EXPECT_FALSE(game.Shown("QuestKillBox"));
  gm.RegisterQuestEnemyKill(boss->GetTransform());  // what the boss's health reports at its defeat
  EXPECT_EQ(game.AnalyticsCount("Quest7Complete"), 1);
  // A second report of the same death must not complete the quest again, so the count stays at 1.
  gm.RegisterQuestEnemyKill(boss->GetTransform());
  EXPECT_EQ(game.AnalyticsCount("Quest7Complete"), 1);
}

TEST(QuestChainTest, WithoutABossTheLastQuestIsFoughtAgainstSoldiersAndSaysSoOnce) {
  test::GameplayWorld game;
  // Registering the scene under the same number before Start makes the game load this version. The
  // boss is destroyed inside the builder, so it is already gone when building ends.
  game.engine().RegisterScene(test::GameplayWorld::kGameplay, "Gameplay", [](Scene& scene) {
    BuildGameplaySceneWith(scene, test::FlatGround());
    if (GameObject* boss = scene.GetEngine().FindObject("BossEnemy", true)) scene.GetEngine().DestroyImmediate(*boss);
  });
  GameManager& gm = game.Start();
  QuestData& last = *gm.QuestDataHolder->QuestDataContainer.back();
  EXPECT_FALSE(last.SpecialBossQuest);
  EXPECT_GT(last.EnemyWaveNumber, 0);
  // With no boss the exception for a single kill no longer applies, and the quest must split into
  // full waves like the others.
  EXPECT_EQ(last.NumberOfEnemies % last.EnemyWaveNumber, 0);
  EXPECT_EQ(game.world.log.Count("the scene has no BossEnemy"), 1);
}

}  // namespace
}  // namespace mc
