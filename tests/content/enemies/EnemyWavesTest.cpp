// The roaming waves in the gameplay scene: soldiers placed around the player, a kill paid and reported once,
// and the same soldier fighting again when the spawner places it anew.
#include "content/enemies/EnemyWaves.h"

#include <gtest/gtest.h>

#include "city/DespawnAIIfOutOfRange.h"
#include "city/EnemiesSpawnScript.h"
#include "city/RandomPointOnNavMesh.h"
#include "tests/city/SoldierWorld.h"

namespace mc {
namespace {

constexpr double kFirstFill = EnemiesSpawnScript::kGetPlayerDelay + 3.0;
constexpr double kRefill = EnemiesSpawnScript::kRefillDelay + 3.0;

struct WavesScene {
  WavesScene() {
    w.gm.PlayerInvincible = true;  // the soldiers shoot; the run must not end
    EnemyWavesSettings settings;
    settings.maximumAIToSpawn = 3;
    settings.range = 8.0f;
    settings.robotSpawningOffset = Vec3(0.0f, 0.0f, 12.0f);
    settings.despawnDistance = 40.0f;
    waves = AddEnemyWaves(*w.game.engine().ActiveScene(), w.gm, w.player, settings);
  }
  std::vector<GameObject*> Soldiers() const {
    std::vector<GameObject*> out;
    for (Transform* child : waves.container->GetTransform().Children()) out.push_back(&child->Owner());
    return out;
  }
  int Counted() const { return waves.spawner->currentSpawnedAICount; }

  test::SoldierWorld w;
  EnemyWaves waves;
};

TEST(EnemyWavesSceneTest, SoldiersAppearAheadOfThePlayerAndRunAtIt) {
  WavesScene s;
  EXPECT_EQ(s.waves.sampler->GetTransform().Parent(), &s.w.player.GetTransform());
  ASSERT_TRUE(s.w.StepUntil([&] { return !s.Soldiers().empty(); }, kFirstFill + 0.5));
  ASSERT_EQ(s.Soldiers().size(), 3u);
  EXPECT_EQ(s.Counted(), 3);
  for (GameObject* soldier : s.Soldiers()) {
    EXPECT_TRUE(soldier->CompareTag("Enemy"));
    EXPECT_LE(Distance(soldier->GetTransform().Position(), Vec3(0.0f, 0.0f, 12.0f)), 8.5f);
  }
  const float start = s.w.FlatDistanceToPlayer(*s.Soldiers()[0]);
  s.w.StepSeconds(1.0);
  EXPECT_LT(s.w.FlatDistanceToPlayer(*s.Soldiers()[0]), std::max(start - 1.0f, soldier::kRangeRadius + 1.0f));
}

TEST(EnemyWavesSceneTest, AKilledSoldierIsPaidReportedOnceAndFightsAgainWhenPlacedAnew) {
  WavesScene s;
  ASSERT_TRUE(s.w.StepUntil([&] { return !s.Soldiers().empty(); }, kFirstFill + 0.5));
  GameObject& soldier = *s.Soldiers()[0];
  EnemyHealth& health = test::SoldierWorld::Health(soldier);
  const int coins = s.w.gm.Coins;
  health.DealDamage(100000);
  health.DealDamage(100000);
  s.w.Step();
  const double died_at = s.w.game.engine().GetTime().GameTime();
  EXPECT_EQ(s.w.gm.Coins, coins + 100);
  EXPECT_EQ(s.Counted(), 2);

  // The body is left behind while it lies there: it is not withdrawn on top of the kill.
  soldier.GetTransform().SetPosition({-29.0f, 0.0f, -29.0f});
  s.w.StepSeconds(EnemyHealth::kResetDelay + 0.1);
  EXPECT_FALSE(soldier.ActiveSelf());
  EXPECT_EQ(s.Counted(), 2);

  ASSERT_TRUE(s.w.StepUntil([&] { return soldier.ActiveSelf(); }, died_at + kRefill + 0.5 -
                                                                     s.w.game.engine().GetTime().GameTime()));
  EXPECT_EQ(s.Counted(), 3);
  EXPECT_EQ(s.Soldiers().size(), 3u);
  EXPECT_TRUE(test::SoldierWorld::AI(soldier).Enabled());
  EXPECT_TRUE(health.Enabled());
  EXPECT_FALSE(health.Dead);
  EXPECT_FLOAT_EQ(health.Health, health.maxHealth);
  EXPECT_FALSE(soldier.GetComponent<DespawnAIIfOutOfRange>()->despawned);

  // Its next death is reported too.
  health.DealDamage(100000);
  s.w.Step();
  EXPECT_EQ(s.Counted(), 2);
  EXPECT_EQ(s.w.gm.Coins, coins + 200);
}

}  // namespace
}  // namespace mc
