// The quest boss in the real gameplay scene: the cost of each kind of hit, one defeat report however the last
// blow lands, its pieces, and the trace's "boss_health".
#include <variant>

#include <gtest/gtest.h>

#include "city/BossEnemyEffects.h"
#include "city/BossEnemyHealth.h"
#include "combat/ProjectileDamageRouting.h"
#include "content/enemies/Boss.h"
#include "platform/packages/NpcBehaviour.h"
#include "platform/physics/RigidBody.h"
#include "tests/city/SoldierWorld.h"

namespace mc::test {
namespace {

// A boss of 1000 that ten fireballs beat.
constexpr float kBossTestFireball = 100.0f;

class BossWorld {
 public:
  BossWorld() : gm(game.Start()) {
    gm.OnQuest = true;  // quest kills count only during a quest
    boss = game.Find("BossEnemy");
  }
  // Has to run before a test touches the boss's health, because the boss starts inactive. It uses
  // EXPECT because a fatal ASSERT cannot be used in a function that returns a value.
  BossEnemyHealth& Show() {
    EXPECT_TRUE(game.Run("boss-show"));
    game.world.Step();
    return *boss->GetComponent<BossEnemyHealth>();
  }
  // Looks for the key instead of reading a value, because the trace has no such entry while no
  // boss is up.
  bool HasBossHealth() {
    const auto values = game.engine().State().Read();
    return values.count("boss_health") > 0;
  }

  // Must stay declared before gm, which the constructor binds to the result of game.Start().
  GameplayWorld game{NavGround()};
  GameManager& gm;
  GameObject* boss = nullptr;
};

TEST(BossEnemyTest, TheBossStartsInactiveAndBossShowStandsItInFrontOfThePlayerWithItsHealthInTheTrace) {
  BossWorld world;
  ASSERT_NE(world.boss, nullptr);
  EXPECT_FALSE(world.boss->ActiveSelf());
  EXPECT_TRUE(world.boss->CompareTag("BossEnemy"));
  EXPECT_FALSE(world.HasBossHealth());
  BossEnemyHealth& health = world.Show();
  EXPECT_TRUE(world.boss->ActiveInHierarchy());
  Vec3 apart = world.boss->GetTransform().Position() - world.gm.ActivePlayer.Get()->GetTransform().Position();
  // Only the distance along the ground counts, so a difference in height between the two bodies
  // does not matter.
  apart.y = 0.0f;
  EXPECT_NEAR(Length(apart), boss::kShowDistance, 1.5f);
  EXPECT_EQ(health.maxHealth, static_cast<float>(boss::kStartingHealth));
  EXPECT_EQ(std::get<double>(world.game.State("boss_health")), boss::kStartingHealth);
}

TEST(BossEnemyTest, TenFireballsBeatABossOfAThousandAndTheDefeatIsReportedOnceWhateverTheHit) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*hit)(BossEnemyHealth&);
  };
  const Case cases[] = {
      {"fireball", [](BossEnemyHealth& b) { b.FireBallDemage(); }},
      {"IHitable hit of 5000 counts as one fireball", [](BossEnemyHealth& b) { b.ApplyDamage(5000.0f, true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BossWorld world;
    BossEnemyHealth& health = world.Show();
    // Set after the boss is shown, so that 1000 / 100 = 10 hits beat it whatever the standard
    // fireball costs.
    health.FireballDamage = kBossTestFireball;
    NpcBehaviour& ai = *world.boss->GetComponent<NpcBehaviour>();
    // Nine hits leave 1000 - 9 * 100 = 100. The second case passes 5000, which would end the fight
    // at the first blow if the amount were used.
    for (int i = 1; i <= 9; ++i) {
      c.hit(health);
      EXPECT_EQ(health.currentHealth, boss::kStartingHealth - i * kBossTestFireball);
    }
    EXPECT_EQ(ai.CurrentHealth(), 100) << "the package AI takes the same damage";
    EXPECT_TRUE(world.boss->ActiveSelf());
    EXPECT_EQ(world.gm.QuestKillCount, 0);
    // The tenth blow reports the defeat and switches the boss off within the call, as no frame
    // runs before the checks.
    c.hit(health);
    EXPECT_EQ(world.gm.QuestKillCount, 1);
    EXPECT_FALSE(world.boss->ActiveSelf());
    c.hit(health);  // a late blow on the fallen boss
    EXPECT_EQ(world.gm.QuestKillCount, 1);
    // ActiveInHierarchy also depends on the parents, so the pieces cannot hang below the boss,
    // which is inactive by now.
    GameObject* pieces = world.game.Find("BossPieces");
    ASSERT_NE(pieces, nullptr);
    EXPECT_TRUE(pieces->ActiveInHierarchy()) << "the pieces stay when the boss goes";
    world.game.world.Step();
    EXPECT_FALSE(world.HasBossHealth());
  }
}

TEST(BossEnemyTest, ABlastOverSeveralBossVolumesReportsOneDefeatAndABossWithoutPiecesIsStillReported) {
  for (bool pieces : {true, false}) {
    SCOPED_TRACE(pieces ? "with pieces" : "without pieces");
    BossWorld world;
    BossEnemyHealth& health = world.Show();
    health.FireballDamage = kBossTestFireball;
    // Without a mesh to cut, the defeat still has to be reported and only the pieces stay away.
    if (!pieces) health.meshToCut = {};
    // Leaves the boss with 100, so the blast below lands the last blow.
    for (int i = 0; i < 9; ++i) health.FireBallDemage();
    // One blast reaches the body and the head, two volumes tagged "BossEnemy", in the same step.
    GameObject& shot = world.game.engine().CreateObject("TestBlast");
    ProjectileDamageRouting& routing = shot.AddComponent<ProjectileDamageRouting>();
    routing.RouteExplosionDamage(*world.boss);
    // The same blast reaches the head as a second call with no frame between. Whatever it adds,
    // the kill count must stay at one.
    routing.RouteExplosionDamage(world.boss->GetTransform().Find("BossHeadVolume")->Owner());
    EXPECT_EQ(world.gm.QuestKillCount, 1);
    EXPECT_FALSE(world.boss->ActiveSelf());
    // The object is found in both cases, so whether the boss broke up shows only in its being
    // active.
    GameObject* broken = world.game.Find("BossPieces");
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->ActiveInHierarchy(), pieces);
  }
}

TEST(BossEnemyTest, ADirectProjectileHitIsOneBulletAndAPunchEventHurtsThePlayerWithinReach) {
  BossWorld world;
  BossEnemyHealth& health = world.Show();
  GameObject& shot = world.game.engine().CreateObject("TestShot");
  shot.AddComponent<ProjectileDamageRouting>().RouteNormalDamage(*world.boss);
  EXPECT_EQ(health.currentHealth, boss::kStartingHealth - boss::kBulletDamage);

  // The punch clip's event lands the package AI's blow, only on a player within reach.
  BossEnemyEffects& effects = *world.boss->GetComponent<BossEnemyEffects>();
  const int before = world.gm.Health;
  effects.ShowPunchEffect();
  EXPECT_EQ(world.gm.Health, before) << "15 m away";
  Transform& player = world.gm.ActivePlayer.Get()->GetTransform();
  // Moved to 3 m from the player, within reach. No frame runs before the next punch, so the boss
  // cannot walk off in between.
  world.boss->GetTransform().SetPosition(player.Position() + Vec3(3.0f, 0.0f, 0.0f));
  effects.ShowPunchEffect();
  EXPECT_EQ(world.gm.Health, before - boss::kPunchDamage);
  EXPECT_FALSE(effects.AngryEffect.Get()->ActiveSelf());
  effects.ShowAngryEffect();
  EXPECT_TRUE(effects.AngryEffect.Get()->ActiveSelf());
}

TEST(BossEnemyTest, ARopeHitStunsTheBossForThreeSeconds) {
  BossWorld world;
  BossEnemyHealth& health = world.Show();
  NavMeshAgent& agent = *world.boss->GetComponent<NavMeshAgent>();
  NpcBehaviour& ai = *world.boss->GetComponent<NpcBehaviour>();
  RigidBody& body = *world.boss->GetComponent<RigidBody>();
  health.TakeDamage(BossDamageType::Rope);
  EXPECT_EQ(health.currentHealth, boss::kStartingHealth - boss::kRopeDamage);
  // While stunned the boss is handed over to physics: agent and AI are off and the body is no
  // longer kinematic. All three have to be restored together at the end.
  EXPECT_FALSE(agent.Enabled());
  EXPECT_FALSE(ai.Enabled());
  EXPECT_FALSE(body.IsKinematic());
  // The checks at 2.8 s and 3.2 s enclose the end of the 3 s stun without depending on the exact
  // frame.
  world.game.world.StepSeconds(2.8);
  EXPECT_FALSE(ai.Enabled());
  world.game.world.StepSeconds(0.4);
  EXPECT_TRUE(agent.Enabled());
  EXPECT_TRUE(ai.Enabled());
  EXPECT_TRUE(body.IsKinematic());
}

TEST(BossEnemyTest, TheRobotsRifleCostsTheBossAFireballHitPerShot) {
  BossWorld world;
  BossEnemyHealth& health = world.Show();
  world.game.world.Step(30);
  ASSERT_TRUE(world.game.Run("aim-nearest", {"BossEnemy"}));
  world.game.world.StepSeconds(0.5);
  world.game.engine().Input().SetButton("Fire1", true);
  world.game.world.StepSeconds(0.2);
  // Aims again while the button is held, so that the following shots go to where the boss is now.
  ASSERT_TRUE(world.game.Run("aim-nearest", {"BossEnemy"}));
  world.game.world.StepSeconds(1.0);
  world.game.engine().Input().SetButton("Fire1", false);
  // An upper bound on the health left: at least two shots must land in the 1.2 s of firing,
  // without fixing the rifle's exact rate.
  EXPECT_LE(health.currentHealth, boss::kStartingHealth - 2 * boss::kFireballDamage);
}

}  // namespace
}  // namespace mc::test
