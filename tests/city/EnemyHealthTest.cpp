// EnemyHealth on its own: what each damage entry costs, the hit effects' lifetime, the health bar, the
// police bookkeeping and the timed end of a soldier that is not pooled.
#include "city/EnemyHealth.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "combat/AggressiveHitDetector.h"
#include "core/GameManager.h"
#include "platform/packages/ShooterHit.h"
#include "platform/runtime/Template.h"
#include "platform/ui/Image.h"
#include "tests/support/HeadlessWorld.h"

namespace mc {
namespace {

// Hits one enemy through its damage entries in a bare headless world and checks the health lost,
// the objects left in the scene and the counts kept on the GameManager. HealthWorld sets up the
// manager, the enemy and a hit effect template, then runs one frame so that health is filled
// before a hit lands. The tests set their flags and links after that frame and before the hit that
// should react to them. Effects, removal and reset run on simulated time, so those checks step the
// world past the delay first.
constexpr float kMax = 1000.0f;

// The world owns the objects; the pointers are borrowed and go stale if their object is destroyed,
// so a test that expects destruction has to hold a Ref instead.
struct HealthWorld {
  HealthWorld() {
    gm = &world.Create("GameManager").AddComponent<GameManager>();
    enemy = &world.Create("Enemy");
    // A place away from the origin, so an effect spawned at the enemy can be told from one left at
    // a default position.
    enemy->GetTransform().SetPosition({3.0f, 0.0f, 4.0f});
    health = &enemy->AddComponent<EnemyHealth>();
    health->maxHealth = kMax;
    // The template builds nothing; its copy is a bare object, found again purely by the name
    // HitEffect, which Effect() must match.
    health->enemyEffectParticles =
        std::make_shared<const Template>(Template{"HitEffect", [](GameObject&) {}});
    world.Step();  // the first frame fills the health
  }
  GameObject* Effect() const { return world.engine.FindObject("HitEffect"); }

  test::HeadlessWorld world;
  GameManager* gm = nullptr;
  GameObject* enemy = nullptr;
  EnemyHealth* health = nullptr;
};

// One hit and its price: a loss of 37 must leave 963 of 1000. effect_at is read only when effect
// is true.
struct DamageCase {
  const char* name;
  std::function<void(EnemyHealth&)> hit;
  float loss;
  bool effect;  // a hit effect appears
  Vec3 effect_at;
};

class EnemyHealthDamageTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(EnemyHealthDamageTest, EachEntryCostsItsOwnAmountAndLeavesAnEffectThatGoesAway) {
  const DamageCase& c = GetParam();
  HealthWorld w;
  c.hit(*w.health);
  EXPECT_FLOAT_EQ(w.health->Health, kMax - c.loss);
  GameObject* effect = w.Effect();
  // Stops here on a mismatch, so a missing effect is never dereferenced; a case that expects none
  // leaves on the next line.
  ASSERT_EQ(effect != nullptr, c.effect);
  if (!effect) return;
  EXPECT_EQ(effect->GetTransform().Position(), c.effect_at);
  EXPECT_EQ(effect->GetTransform().Rotation(), kIdentity);
  // The extra 0.05 s carries the clock clearly past the lifetime, so the check does not hang on
  // frame rounding.
  w.world.StepSeconds(EnemyHealth::kHitEffectLifetime + 0.05);
  EXPECT_EQ(w.Effect(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    EnemyHealth, EnemyHealthDamageTest,
    ::testing::Values(
        // Area powers and hitboxes cost a fixed 150, whatever amount or fire flag they carry.
        DamageCase{"AreaPowerOf2000", [](EnemyHealth& h) { h.ApplyDamage(2000.0f, false); }, 150.0f, true,
                   Vec3(3.0f, 0.0f, 4.0f)},
        DamageCase{"SmallFireHit", [](EnemyHealth& h) { h.ApplyDamage(0.5f, true); }, 150.0f, true,
                   Vec3(3.0f, 0.0f, 4.0f)},
        // Cover-shooter bullets cost 50 and burst where they struck.
        DamageCase{"ShooterBullet",
                   [](EnemyHealth& h) {
                     ShooterHit hit;
                     hit.Position = {3.5f, 1.2f, 4.1f};
                     // Far from the 50 expected, so charging the bullet's own damage would fail
                     // the case.
                     hit.Damage = 400.0f;
                     h.OnHit(hit);
                   },
                   50.0f, true, Vec3(3.5f, 1.2f, 4.1f)},
        // Strike volumes and rifles pass their own amounts.
        DamageCase{"StrikeVolume", [](EnemyHealth& h) { h.DealDamage(37); }, 37.0f, false, Vec3(0.0f)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EnemyHealthTest, BarFollowsHealthAndHidesAtDeathAndHitsAfterDeathReportNothing) {
  HealthWorld w;
  GameObject& canvas = w.world.Create("HealthCanvas");
  Image& bar = w.world.Create("HealthBar").AddComponent<Image>();
  w.health->HealthCanvas = canvas.GetRef();
  w.health->HealthBar = RefOf(bar);

  w.health->DealDamage(250);
  // 1000 - 250 = 750, and 750 / 1000 fills the bar to 0.75.
  EXPECT_FLOAT_EQ(bar.FillAmount(), 0.75f);
  EXPECT_TRUE(canvas.ActiveSelf());

  // Takes the remaining 750 to exactly zero, which already counts as dead.
  w.health->DealDamage(750);
  EXPECT_TRUE(w.health->Dead);
  EXPECT_FALSE(canvas.ActiveSelf());
  EXPECT_EQ(w.gm->EnemyKillCount, 1);

  // Someone shows the bar again; a later hit lowers health further and hides it, but pays no second kill.
  canvas.SetActive(true);
  w.health->DealDamage(100);
  // Health is not clamped at zero: 0 - 100 gives -100.
  EXPECT_FLOAT_EQ(w.health->Health, -100.0f);
  EXPECT_FALSE(canvas.ActiveSelf());
  EXPECT_EQ(w.gm->EnemyKillCount, 1);
}

// The enemy is marked for the quest as well, which shows that the kill is still counted for the
// quest while the pool stays empty.
TEST(EnemyHealthTest, ANonPoolableEnemyIsDestroyedAtThreeSecondsAndNeverReset) {
  HealthWorld w;
  w.health->PoolableEnemy = false;
  w.health->QuestEnemy = true;
  w.gm->OnQuest = true;
  // The Ref turns false once the object is gone, which the raw pointer in HealthWorld could not
  // show.
  Ref<GameObject> enemy = w.enemy->GetRef();
  w.health->DealDamage(static_cast<int>(kMax));
  EXPECT_EQ(w.gm->QuestKillCount, 1);
  w.world.StepSeconds(2.9);
  ASSERT_TRUE(enemy);
  EXPECT_TRUE(enemy->ActiveSelf());
  // 2.9 + 0.15 = 3.05 s, just past the three seconds.
  w.world.StepSeconds(0.15);
  EXPECT_FALSE(enemy);
  w.world.StepSeconds(0.5);
  EXPECT_TRUE(w.gm->EnemyPool.empty());
}

TEST(EnemyHealthTest, PoliceSoldierLeavesThePoliceListAtDeathAndReturnsToItWhenReset) {
  HealthWorld w;
  w.health->PoliceEnemy = true;
  // Two cars, so that one decrement reads 1: the count holds at death and falls by one at the
  // reset.
  w.gm->ActivePoliceCars = 2;
  w.gm->PolicePoolListE.push_back(w.enemy->GetRef());
  w.health->DealDamage(5000);
  EXPECT_TRUE(w.gm->PolicePoolListE.empty());
  EXPECT_EQ(w.gm->ActivePoliceCars, 2);
  w.world.StepSeconds(EnemyHealth::kResetDelay + 0.05);
  ASSERT_EQ(w.gm->PolicePoolListE.size(), 1u);
  EXPECT_EQ(w.gm->PolicePoolListE.front().Get(), w.enemy);
  EXPECT_EQ(w.gm->ActivePoliceCars, 1);
  EXPECT_FALSE(w.enemy->ActiveSelf());
}

// Unlike the police soldier, whose car is given back at the reset, the robot lowers the count with
// the killing hit itself.
TEST(EnemyHealthTest, PoliceRobotFreesItsSlotAtDeath) {
  HealthWorld w;
  w.health->PoliceRobotEnemy = true;
  w.gm->ActivePoliceCars = 1;
  w.health->ApplyDamage(1.0f, false);
  EXPECT_EQ(w.gm->ActivePoliceCars, 1);  // 150 of 1000: still alive
  w.health->DealDamage(900);
  EXPECT_EQ(w.gm->ActivePoliceCars, 0);
}

TEST(EnemyHealthTest, AGangstersFirstHitProvokesItsPairOnceUntilItIsReset) {
  HealthWorld w;
  w.health->MobsterEnemy = true;
  AggressiveHitDetector& detector = w.enemy->AddComponent<AggressiveHitDetector>();
  GameObject& partner_object = w.world.Create("Partner");
  AggressiveHitDetector& partner = partner_object.AddComponent<AggressiveHitDetector>();
  detector.PairGangster = RefOf(partner);
  partner.PairGangster = RefOf(detector);
  GameObject& danger = w.world.Create("DangerCanvas");
  GameObject& cross = w.world.Create("CrossHair");
  // Hidden beforehand, so that the first hit has a visible change to make.
  cross.SetActive(false);
  detector.DangerCanvas = danger.GetRef();
  detector.CrossHair = cross.GetRef();

  w.health->DealDamage(10);
  EXPECT_TRUE(detector.CollisionDetected);
  EXPECT_TRUE(partner.CollisionDetected);
  EXPECT_FALSE(danger.ActiveSelf());
  EXPECT_TRUE(cross.ActiveSelf());

  // Later hits pass nothing on.
  detector.CollisionDetected = false;
  // The flag was cleared by hand just above, so a second notice would show as it turning true
  // again.
  w.health->DealDamage(10);
  EXPECT_FALSE(detector.CollisionDetected);

  w.health->DealDamage(5000);
  w.world.StepSeconds(EnemyHealth::kResetDelay + 0.05);
  // Clearing Hit at the reset is what lets the next first hit provoke again, as the last lines
  // check.
  EXPECT_FALSE(w.health->Hit);
  EXPECT_FALSE(detector.SupportEnemy);
  EXPECT_TRUE(danger.ActiveSelf());
  EXPECT_FALSE(cross.ActiveSelf());
  w.health->DealDamage(10);
  EXPECT_TRUE(detector.CollisionDetected);
}

TEST(EnemyHealthTest, APooledEnemyWithItsHealthSwitchedOffStillTakesDamage) {
  HealthWorld w;
  w.health->SetEnabled(false);
  w.health->OnHit(ShooterHit{});
  EXPECT_FLOAT_EQ(w.health->Health, kMax - 50.0f);
}

}  // namespace
}  // namespace mc
