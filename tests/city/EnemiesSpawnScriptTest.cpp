// Tests of the roaming-enemy spawner: the one-frame fill, withdrawal and refill, the bounded fill when no
// walkable mesh is near the player, and showing or hiding the population.
#include "city/EnemiesSpawnScript.h"

#include <set>

#include <gtest/gtest.h>

#include "tests/city/WavesTestWorld.h"

namespace mc::test {
namespace {

// GetPlayer 2.5 s after the first frame, then the pass's own 3 s wait.
constexpr double kFirstFill = EnemiesSpawnScript::kGetPlayerDelay + 3.0;
// From a withdrawal to the pass that re-places it: the 5 s refill wait, then the pass's 3 s.
constexpr double kRefill = EnemiesSpawnScript::kRefillDelay + 3.0;

// Steps until the first fill and returns the game time at which it happened.
double StepToFill(WavesWorld& w) {
  EXPECT_TRUE(w.StepUntil([&] { return !w.Enemies().empty(); }, kFirstFill + 1.0));
  return w.Now();
}

TEST(EnemyWavesSpawnerTest, TheFirstPassCreatesExactlyTheMaximumInOneFrameNearThePlayer) {
  for (int maximum : {1, 4, 12}) {
    SCOPED_TRACE(maximum);
    WavesWorld w(maximum, Vec3(6.0f, 0.0f, -4.0f));
    const double filled_at = StepToFill(w);
    EXPECT_NEAR(filled_at, kFirstFill, 0.05);
    EXPECT_EQ(static_cast<int>(w.Enemies().size()), maximum);
    EXPECT_EQ(w.ActiveEnemies(), maximum);
    EXPECT_EQ(w.spawner->currentSpawnedAICount, maximum);
    EXPECT_TRUE(w.spawner->allEnemiesSpawned);
    for (GameObject* e : w.Enemies()) {
      const Vec3 p = e->GetTransform().Position();
      EXPECT_LE(WavesWorld::FlatDistance(p, w.player->GetTransform().Position()), kSamplerRange + 0.5f);
      EXPECT_NEAR(p.y, 0.0f, 0.3f);  // on the mesh, not in the air around the sampler
      EXPECT_TRUE(e->GetTransform().Rotation() == kIdentity);
    }
    // Later passes only reuse the pool.
    w.spawner->ReduceSpawnAICount();
    w.StepTo(w.Now() + kRefill + 1.0);
    EXPECT_EQ(static_cast<int>(w.Enemies().size()), maximum);
  }
}

TEST(EnemyWavesSpawnerTest, AFullPopulationCreatesNothing) {
  WavesWorld w(0);
  w.StepTo(kFirstFill + 0.5);
  EXPECT_TRUE(w.Enemies().empty());
  EXPECT_TRUE(w.spawner->allEnemiesSpawned);
}

TEST(EnemyWavesSpawnerTest, AnEnemyBeyondTheDespawnDistanceIsWithdrawnAndReturnsNearThePlayerAboutEightSecondsLater) {
  WavesWorld w(4);
  StepToFill(w);
  GameObject* straggler = w.Enemies()[1];
  auto* watchdog = straggler->GetComponent<DespawnAIIfOutOfRange>();
  straggler->GetTransform().SetPosition({kDespawnDistance + 2.0f, 0.0f, 0.0f});
  ASSERT_TRUE(w.StepUntil([&] { return !straggler->ActiveSelf(); }, DespawnAIIfOutOfRange::kCheckInterval + 0.1));
  const double withdrawn_at = w.Now();
  EXPECT_TRUE(watchdog->despawned);
  EXPECT_EQ(w.spawner->currentSpawnedAICount, 3);
  EXPECT_EQ(w.ActiveEnemies(), 3);

  // The player walks on; the sampler rides along with it.
  const Vec3 walked_to(15.0f, 0.0f, 12.0f);
  w.player->GetTransform().SetPosition(walked_to);
  w.StepTo(withdrawn_at + kRefill - 0.3);
  EXPECT_FALSE(straggler->ActiveSelf());
  ASSERT_TRUE(w.StepUntil([&] { return straggler->ActiveSelf(); }, 0.6));
  EXPECT_NEAR(w.Now(), withdrawn_at + kRefill, 0.05);
  EXPECT_EQ(static_cast<int>(w.Enemies().size()), 4);  // the same object, nothing new
  EXPECT_EQ(w.spawner->currentSpawnedAICount, 4);
  EXPECT_FALSE(watchdog->despawned);
  EXPECT_LE(WavesWorld::FlatDistance(straggler->GetTransform().Position(), walked_to), kSamplerRange + 0.5f);

  // Re-enabling restarted the watchdog: left behind again, it is withdrawn again.
  straggler->GetTransform().SetPosition({-kGroundHalf, 0.0f, -kGroundHalf});
  ASSERT_TRUE(w.StepUntil([&] { return !straggler->ActiveSelf(); }, DespawnAIIfOutOfRange::kCheckInterval + 0.1));
  EXPECT_EQ(w.spawner->currentSpawnedAICount, 3);
}

TEST(EnemyWavesSpawnerTest, AnEnemyInRangeIsNeverWithdrawn) {
  WavesWorld w(3);
  StepToFill(w);
  w.StepTo(w.Now() + 4.0 * DespawnAIIfOutOfRange::kCheckInterval);
  EXPECT_EQ(w.ActiveEnemies(), 3);
  EXPECT_EQ(w.spawner->currentSpawnedAICount, 3);
}

TEST(EnemyWavesSpawnerTest, ThreeDeathsWithinFiveSecondsAreRefilledByTheLastReportsPassAlone) {
  WavesWorld w(4);
  StepToFill(w);
  std::vector<GameObject*> killed = {w.Enemies()[0], w.Enemies()[2], w.Enemies()[3]};
  for (GameObject* e : killed) {
    e->GetComponent<CutMeshOnDeath>()->TakeDamage(2000.0f);
    w.StepTo(w.Now() + 2.0);
  }
  EXPECT_EQ(w.spawner->currentSpawnedAICount, 1);
  for (GameObject* e : killed) EXPECT_FALSE(e->ActiveSelf());
  const double last_report = w.Now() - 2.0 + CutMeshOnDeath::kCutDelay;

  // The first report's pass would have run by now; it was cancelled.
  w.StepTo(last_report + kRefill - 0.3);
  EXPECT_EQ(w.ActiveEnemies(), 1);
  ASSERT_TRUE(w.StepUntil([&] { return w.ActiveEnemies() > 1; }, 0.6));
  EXPECT_NEAR(w.Now(), last_report + kRefill, 0.05);
  EXPECT_EQ(w.ActiveEnemies(), 4);  // all three in the same pass
  EXPECT_EQ(w.spawner->currentSpawnedAICount, 4);
  EXPECT_EQ(static_cast<int>(w.Enemies().size()), 4);
}

TEST(EnemyWavesSpawnerTest, WithNoWalkableMeshNearThePlayerTheFillStopsLogsAndResumesInTheNextPass) {
  WavesWorld w(4, Vec3(200.0f, 0.0f, 200.0f));  // far beyond the ground's edge
  w.StepTo(kFirstFill + 0.2);  // the frame of the fill ended
  EXPECT_TRUE(w.Enemies().empty());
  EXPECT_FALSE(w.spawner->allEnemiesSpawned);
  EXPECT_EQ(w.world.log.Count("no walkable point near the player"), 1);
  EXPECT_TRUE(w.world.log.Contains("0 of 4 enemies placed; trying again next pass"));

  // Still nowhere to stand: the next pass fails quietly.
  w.StepTo(w.Now() + w.spawner->aiSpawningRepeatRate);
  EXPECT_TRUE(w.Enemies().empty());
  EXPECT_EQ(w.world.log.Count("no walkable point near the player"), 1);

  // Back over the ground, the pass after that fills the population with nothing else to trigger it.
  w.player->GetTransform().SetPosition(Vec3(0.0f));
  ASSERT_TRUE(w.StepUntil([&] { return !w.Enemies().empty(); }, w.spawner->aiSpawningRepeatRate + 0.1));
  EXPECT_EQ(w.ActiveEnemies(), 4);
  EXPECT_TRUE(w.spawner->allEnemiesSpawned);
}

TEST(EnemyWavesSpawnerTest, ShowingAndHidingThePopulationMovesItAndLeavesTheCountAlone) {
  WavesWorld w(5);
  StepToFill(w);
  w.spawner->EnableDisableDroid(false);
  EXPECT_EQ(w.ActiveEnemies(), 0);
  EXPECT_EQ(w.spawner->currentSpawnedAICount, 5);

  w.player->GetTransform().SetPosition({-18.0f, 0.0f, 18.0f});
  w.spawner->EnableDisableDroid(true);
  EXPECT_EQ(w.ActiveEnemies(), 5);
  EXPECT_EQ(w.spawner->currentSpawnedAICount, 5);
  for (GameObject* e : w.Enemies())
    EXPECT_LE(WavesWorld::FlatDistance(e->GetTransform().Position(), {-18.0f, 0.0f, 18.0f}), kSamplerRange + 0.5f);
}

TEST(EnemyWavesSpawnerTest, ReEnablingTheSpawnerCreatesNewEnemiesUpToTheMaximum) {
  WavesWorld w(3);
  StepToFill(w);
  w.Enemies()[0]->GetComponent<CutMeshOnDeath>()->TakeDamage(2000.0f);
  w.StepTo(w.Now() + 0.2);
  ASSERT_EQ(w.spawner->currentSpawnedAICount, 2);
  w.spawner->SetEnabled(false);
  w.spawner->SetEnabled(true);
  EXPECT_FALSE(w.spawner->allEnemiesSpawned);
  w.StepTo(w.Now() + kRefill + 0.5);
  // The fill tops up with a new object before the refill walk could reuse the dead one.
  EXPECT_EQ(static_cast<int>(w.Enemies().size()), 4);
  EXPECT_EQ(w.ActiveEnemies(), 3);
  EXPECT_EQ(w.spawner->currentSpawnedAICount, 3);
}

}  // namespace
}  // namespace mc::test
