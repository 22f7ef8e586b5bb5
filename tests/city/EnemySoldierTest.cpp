// Soldiers in the gameplay scene: chase, engagement, shots paced by the muzzle events, death and the pool.
#include <gtest/gtest.h>

#include <cmath>

#include "core/PlayerPrefsKeys.h"
#include "platform/anim/Animator.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"
#include "tests/city/SoldierWorld.h"

namespace mc {
namespace {

using test::SoldierWorld;

TEST(EnemySoldierTest, ChasesThePlayerThenStopsInRangeFacingItAndShooting) {
  SoldierWorld w;
  GameObject& soldier = w.Spawn({0.0f, 0.0f, 25.0f});
  w.StepSeconds(1.0);
  EXPECT_LT(w.FlatDistanceToPlayer(soldier), 23.0f);  // running at it
  EXPECT_FALSE(SoldierWorld::AI(soldier).Once);

  ASSERT_TRUE(w.StepUntil([&] { return SoldierWorld::AI(soldier).Once; }, 8.0));
  EXPECT_LE(w.FlatDistanceToPlayer(soldier), soldier::kRangeRadius + 1.0f);
  EXPECT_FALSE(SoldierWorld::Agent(soldier).Enabled());
  EXPECT_TRUE(soldier.GetComponent<Animator>()->GetBool("Shooting"));

  const Vec3 stopped = soldier.GetTransform().Position();
  w.StepSeconds(1.0);
  EXPECT_LT(Distance(soldier.GetTransform().Position(), stopped), 0.05f);
  Vec3 to_player = w.player.GetTransform().Position() - soldier.GetTransform().Position();
  to_player.y = 0.0f;
  EXPECT_GT(Dot(soldier.GetTransform().Forward(), Normalized(to_player)), 0.99f);

  // The player walks out of range: the soldier stops firing and runs after it again.
  w.player.GetTransform().SetPosition(w.player.GetTransform().Position() + Vec3(0.0f, 0.0f, -20.0f));
  w.StepSeconds(0.2);
  EXPECT_FALSE(SoldierWorld::AI(soldier).Once);
  EXPECT_TRUE(SoldierWorld::Agent(soldier).Enabled());
  const float gap = w.FlatDistanceToPlayer(soldier);
  w.StepSeconds(1.0);
  EXPECT_LT(w.FlatDistanceToPlayer(soldier), gap - 2.0f);
}

TEST(EnemySoldierTest, APlayerFarFromAnyWalkableGroundIsNotChasedAndTheFailureIsLoggedOnce) {
  SoldierWorld w;
  GameObject& soldier = w.Spawn({0.0f, 0.0f, 20.0f});
  w.StepSeconds(0.5);
  w.game.world.log.Clear();
  RigidBody& body = *w.player.GetComponent<RigidBody>();
  body.SetUseGravity(false);
  body.SetVelocity(Vec3(0.0f));
  w.player.GetTransform().SetPosition({80.0f, 0.0f, 0.0f});  // 50 m past the ground's edge
  w.StepSeconds(1.0);
  EXPECT_EQ(w.game.world.log.Count("NOT ON NAVMESH"), 1);
  EXPECT_FALSE(SoldierWorld::AI(soldier).Once);

  w.player.GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
  const float gap = w.FlatDistanceToPlayer(soldier);
  w.StepSeconds(1.0);
  EXPECT_LT(w.FlatDistanceToPlayer(soldier), gap - 2.0f);  // the chase takes up again once it can
}

// A player on a roof, gliding or flying is chased along the ground below it, without a warning.
TEST(EnemySoldierTest, APlayerHighAboveTheGroundIsChasedAlongTheGroundBelowWithoutWarnings) {
  for (float height : {8.0f, 60.0f, 80.0f}) {
    SoldierWorld w;
    GameObject& soldier = w.Spawn({0.0f, 0.0f, 25.0f});
    w.StepSeconds(0.3);
    w.game.world.log.Clear();
    RigidBody& body = *w.player.GetComponent<RigidBody>();
    body.SetUseGravity(false);
    body.SetVelocity(Vec3(0.0f));
    const float gap = w.FlatDistanceToPlayer(soldier);
    for (int i = 0; i < 20; ++i) {
      // Moving about up there, so the soldier plans again and again.
      w.player.GetTransform().SetPosition({-6.0f + 0.6f * static_cast<float>(i), height, -4.0f});
      w.StepSeconds(0.1);
    }
    EXPECT_LT(w.FlatDistanceToPlayer(soldier), gap - 2.0f) << height;
    EXPECT_EQ(w.game.world.log.Count("NOT ON NAVMESH"), 0) << height;
    EXPECT_EQ(w.game.world.log.Count("SetDestination failed"), 0) << height;
  }
}

TEST(EnemySoldierTest, HitsThePlayerOncePerMuzzleEventNotOncePerPhysicsStep) {
  SoldierWorld w;
  GameObject& soldier = w.Spawn({0.0f, 0.0f, 8.0f});
  GameObject& muzzle = *SoldierWorld::AI(soldier).GunMuzzle.Get();
  const int start = w.gm.Health;
  int muzzle_events = 0;
  bool was_shown = false;
  for (int frame = 0; frame < 4 * 60; ++frame) {
    w.Step();
    if (muzzle.ActiveSelf() && !was_shown) ++muzzle_events;
    was_shown = muzzle.ActiveSelf();
  }
  w.StepSeconds(0.05);  // the last event's shot is fired in the next physics step
  // A shot every pass of the one-second clip; counting steps would give ~200 hits.
  EXPECT_GE(muzzle_events, 3);
  EXPECT_LE(muzzle_events, 4);
  EXPECT_EQ(start - w.gm.Health, muzzle_events * soldier::kShootDamage);
}

// The shot counts any hit on the soldier's mask, so a wall on it takes the shot and still hurts the player.
struct ShotCase {
  const char* name;
  std::uint32_t mask;
  bool wall;
  bool hurts;
  float wall_face_z;  // where the tracer ends when the wall takes the shot
};

class EnemySoldierShotTest : public ::testing::TestWithParam<ShotCase> {};

TEST_P(EnemySoldierShotTest, DamagesAndDrawsTheTracerToWhatTheRayStruck) {
  const ShotCase& c = GetParam();
  SoldierWorld w;
  if (c.wall) {
    GameObject& wall = w.game.engine().CreateObject("Wall");
    wall.GetTransform().SetPosition({0.0f, 1.5f, 5.0f});
    wall.AddComponent<BoxCollider>().SetSize({4.0f, 3.0f, 0.5f});
  }
  GameObject& soldier = w.Spawn({0.0f, 0.0f, 8.0f});
  EnemyAIPre& ai = SoldierWorld::AI(soldier);
  ai.layerMask = c.mask;
  LineRenderer& line = *ai.TargetLine.Get();
  const int start = w.gm.Health;
  bool drawn = false;
  float end_z = 0.0f;
  for (int frame = 0; frame < 90; ++frame) {
    w.Step();
    if (line.Owner().ActiveSelf()) {
      drawn = true;
      end_z = line.GetPosition(1).z;
    }
  }
  EXPECT_EQ(w.gm.Health < start, c.hurts);
  EXPECT_EQ(drawn, c.hurts);
  if (c.hurts) {
    // The soldier at z 8 fires towards -z from 0.2 m beside its centre line: the ray meets the wall's face,
    // or the front of the player's capsule.
    const float radius = w.player.GetComponent<CapsuleCollider>()->Radius();
    const float expected = c.wall ? c.wall_face_z : std::sqrt(radius * radius - 0.2f * 0.2f);
    EXPECT_NEAR(end_z, expected, 0.1f);
  }
  EXPECT_FALSE(ai.Shoot);  // used up whether or not the ray hit
}

INSTANTIATE_TEST_SUITE_P(EnemySoldier, EnemySoldierShotTest,
                         ::testing::Values(ShotCase{"PlayerInTheOpen", soldier::kShotMask, false, true, 0.0f},
                                           ShotCase{"WallOnTheMask", soldier::kShotMask | 1u, true, true, 5.25f},
                                           ShotCase{"NothingOnTheMask", 0u, false, false, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EnemySoldierTest, TwoLethalHitsInOneStepRunTheDeathOnceAndPayOneKill) {
  SoldierWorld w;
  GameObject& soldier = w.Spawn({0.0f, 0.0f, 8.0f});
  w.StepSeconds(0.5);
  ASSERT_TRUE(SoldierWorld::AI(soldier).Once);
  const int coins = w.gm.Coins;
  const int xp = w.gm.XP;
  EnemyHealth& health = SoldierWorld::Health(soldier);

  health.DealDamage(1000);
  health.ApplyDamage(1.0f, false);
  EXPECT_TRUE(health.Dead);
  EXPECT_EQ(w.gm.EnemyKillCount, 1);
  EXPECT_EQ(w.gm.Coins, coins + 100);
  EXPECT_EQ(w.Prefs().GetInt(PlayerPrefsKeys::kCoins), coins + 100);
  EXPECT_EQ(w.gm.XpText->GetText(), std::to_string(xp + 50));
  EXPECT_EQ(w.Prefs().GetInt(PlayerPrefsKeys::kXP), xp);  // XP earned in play is shown only

  EXPECT_TRUE(health.DeathDoll->ActiveSelf());
  EXPECT_TRUE(health.DeathEffect->ActiveSelf());
  for (const Ref<MeshRenderer>& mesh : health.CharacterMeshes) EXPECT_FALSE(mesh->Enabled());
  EXPECT_FALSE(soldier.GetComponent<Animator>()->Enabled());
  EXPECT_FALSE(health.EnemyRangeSphere->GetComponent<SphereCollider>()->Enabled());
  EXPECT_TRUE(soldier.GetComponent<RigidBody>()->IsKinematic());
  EXPECT_FALSE(soldier.GetComponent<CapsuleCollider>()->Enabled());
  EXPECT_FALSE(SoldierWorld::AI(soldier).Gun->ActiveSelf());

  // The range volume switching off ends the player's contact; a dead soldier neither chases nor fires.
  const int health_after = w.gm.Health;
  const Vec3 at = soldier.GetTransform().Position();
  w.StepSeconds(2.5);
  EXPECT_FALSE(SoldierWorld::Agent(soldier).Enabled());
  EXPECT_LT(Distance(soldier.GetTransform().Position(), at), 0.01f);
  EXPECT_EQ(w.gm.Health, health_after);
  EXPECT_EQ(w.gm.EnemyKillCount, 1);
  EXPECT_EQ(w.gm.Coins, coins + 100);
  // The rag-doll came apart: its head is down near the ground.
  EXPECT_LT(w.game.Find("DollHead")->GetTransform().Position().y, 0.8f);
}

TEST(EnemySoldierTest, QuestSoldierReturnsToTheEndOfThePoolInactiveAfterThreePointOneSeconds) {
  SoldierWorld w;
  GameObject& waiting = w.Spawn({10.0f, 0.0f, 10.0f});
  waiting.SetActive(false);
  w.gm.EnemyPool.push_back(waiting.GetRef());
  w.gm.OnQuest = true;
  GameObject& soldier = w.Spawn({0.0f, 0.0f, 8.0f});
  EnemyHealth& health = SoldierWorld::Health(soldier);
  health.QuestEnemy = true;
  w.StepSeconds(0.5);

  health.DealDamage(static_cast<int>(soldier::kMaxHealth));
  EXPECT_EQ(w.gm.QuestKillCount, 1);
  w.StepSeconds(3.0);
  EXPECT_TRUE(soldier.ActiveSelf());
  ASSERT_EQ(w.gm.EnemyPool.size(), 1u);
  w.StepSeconds(0.15);

  EXPECT_FALSE(soldier.ActiveSelf());
  ASSERT_EQ(w.gm.EnemyPool.size(), 2u);
  EXPECT_EQ(w.gm.EnemyPool.back().Get(), &soldier);
  EXPECT_FALSE(health.Dead);
  EXPECT_FLOAT_EQ(health.Health, soldier::kMaxHealth);
  EXPECT_FALSE(health.Enabled());
  EXPECT_FALSE(SoldierWorld::AI(soldier).Enabled());
  EXPECT_FALSE(health.DeathDoll->ActiveSelf());
  EXPECT_FALSE(health.DeathEffect->ActiveSelf());
  for (const Ref<MeshRenderer>& mesh : health.CharacterMeshes) EXPECT_TRUE(mesh->Enabled());
  EXPECT_FALSE(soldier.GetComponent<RigidBody>()->IsKinematic());
  EXPECT_TRUE(health.EnemyRangeSphere->GetComponent<SphereCollider>()->Enabled());
  EXPECT_EQ(w.gm.EnemyKillCount, 1);
  // Its rag-doll parts are back in their rest pose for the next death.
  for (RigidBody* part : health.DeathDoll->GetComponentsInChildren<RigidBody>(true)) {
    EXPECT_EQ(part->GetTransform().LocalPosition(), Vec3(0.0f));
    EXPECT_EQ(part->GetTransform().LocalRotation(), kIdentity);
  }
}

TEST(EnemySoldierTest, KilledWhileStillChasingPaysTheKillAndLiesWhereItFell) {
  SoldierWorld w;
  GameObject& soldier = w.Spawn({0.0f, 0.0f, 28.0f});
  w.StepSeconds(1.0);
  ASSERT_FALSE(SoldierWorld::AI(soldier).Once);
  const int coins = w.gm.Coins;
  const int start = w.gm.Health;

  SoldierWorld::Health(soldier).DealDamage(500);
  EXPECT_EQ(w.gm.Coins, coins + 100);
  const Vec3 at = soldier.GetTransform().Position();
  w.StepSeconds(2.0);
  EXPECT_LT(Distance(soldier.GetTransform().Position(), at), 0.01f);
  EXPECT_EQ(w.gm.Health, start);
  EXPECT_EQ(w.gm.EnemyKillCount, 1);
  // Not a quest soldier: it goes back inactive but joins no quest pool.
  w.StepSeconds(1.2);
  EXPECT_FALSE(soldier.ActiveSelf());
  EXPECT_TRUE(w.gm.EnemyPool.empty());
}

TEST(EnemySoldierTest, ARestedSoldierShownAgainChasesAndShootsLikeANewOne) {
  SoldierWorld w;
  GameObject& soldier = w.Spawn({0.0f, 0.0f, 8.0f});
  w.StepSeconds(0.5);
  SoldierWorld::Health(soldier).DealDamage(1000);
  w.StepSeconds(3.2);
  ASSERT_FALSE(soldier.ActiveSelf());

  // What a pool user does: place it, show it, switch its components on.
  soldier.GetTransform().SetPosition({0.0f, 0.0f, 20.0f});
  soldier.SetActive(true);
  SoldierWorld::AI(soldier).SetEnabled(true);
  SoldierWorld::Health(soldier).SetEnabled(true);
  const int start = w.gm.Health;
  ASSERT_TRUE(w.StepUntil([&] { return SoldierWorld::AI(soldier).Once; }, 6.0));
  w.StepSeconds(2.0);
  EXPECT_LT(w.gm.Health, start);
  EXPECT_FALSE(SoldierWorld::Health(soldier).DeathDoll->ActiveSelf());
}

}  // namespace
}  // namespace mc
