// GameManager health on the gameplay scene: damage to death, the failed screen, healing and invincibility.
#include "core/GameManager.h"

#include <gtest/gtest.h>

#include "core/PlayerInvincibilitySequence.h"
#include "platform/audio/AudioListener.h"
#include "platform/ui/Image.h"
#include "tests/content/GameplayWorld.h"

namespace mc {
namespace {

// The two hits trace 1000 - 600 = 400, which fills the bar to 0.4, and then 400 - 600 = -200,
// which kills. The death checks run with no frame stepped after the hit, so those effects must
// happen inside PlayerDamage itself.
TEST(GameManagerHealthTest, ALethalHitShowsDeathAtOnceAndTheFailedScreenFiveSecondsLaterWithTimeStopped) {
  test::GameplayWorld game;
  GameManager& gm = game.Start();
  gm.PlayerDamage(600);
  EXPECT_EQ(gm.Health, 400);
  EXPECT_NEAR(gm.HealthFiller->FillAmount(), 0.4f, 1e-5f);
  EXPECT_FALSE(gm.Dead);

  // Overkill is kept rather than cut to 0, so code that reads Health must test for zero or below,
  // not for equality with zero.
  gm.PlayerDamage(600);
  EXPECT_EQ(gm.Health, -200);
  EXPECT_TRUE(gm.Dead);
  EXPECT_TRUE(game.Shown("DeathScreen"));
  EXPECT_TRUE(game.Shown("HurtScreen"));
  EXPECT_EQ(game.AnalyticsCount("PlayerDead"), 1);
  EXPECT_EQ(AudioListener::Volume(game.engine()), 0.0f);
  EXPECT_TRUE(game.Shown("SadBGM"));
  EXPECT_FALSE(game.Shown("BGM"));
  // The panels are hidden and then the current form's panel is shown again, as the death steps do.
  EXPECT_TRUE(game.Shown("RobotControls"));

  // The two waits bracket the delay: 4.9 s is still too early and 4.9 + 0.15 = 5.05 s is past it.
  // Time keeps running until the failed screen appears.
  game.world.StepSeconds(4.9);
  EXPECT_FALSE(game.Shown("FailedScreen"));
  EXPECT_EQ(game.engine().GetTime().TimeScale(), 1.0f);
  game.world.StepSeconds(0.15);
  EXPECT_TRUE(game.Shown("FailedScreen"));
  EXPECT_EQ(game.engine().GetTime().TimeScale(), 0.0f);
}

TEST(GameManagerHealthTest, HitsAfterDeathLowerHealthAndFlashButDieAndTheFailedScreenRunOnce) {
  test::GameplayWorld game;
  GameManager& gm = game.Start();
  // Exactly 1000 leaves Health at 0, so this also pins that zero is already lethal.
  gm.PlayerDamage(1000);
  game.world.StepSeconds(3.0);  // the overlay has gone again
  ASSERT_FALSE(game.Shown("HurtScreen"));

  gm.PlayerDamage(50);
  EXPECT_EQ(gm.Health, -50);
  // The bar bottoms out at empty, although -50 of 1000 would work out as -0.05.
  EXPECT_NEAR(gm.HealthFiller->FillAmount(), 0.0f, 1e-6f);
  EXPECT_TRUE(game.Shown("HurtScreen"));
  EXPECT_EQ(game.AnalyticsCount("PlayerDead"), 1);

  // Five seconds after the first lethal hit, not after the later one, and only once.
  game.world.StepSeconds(1.9);
  // This is 3.0 + 1.9 = 4.9 s after the first hit. A delay restarted by the second hit would end
  // only at 8.0 s.
  EXPECT_FALSE(game.Shown("FailedScreen"));
  game.world.StepSeconds(0.15);
  EXPECT_TRUE(game.Shown("FailedScreen"));
  // A second call queued by the later hit would still be pending at this point.
  EXPECT_FALSE(gm.IsInvoking(&GameManager::ActivateFailedScreen));
}

TEST(GameManagerHealthTest, AHitWhileInvincibleChangesNothingAndShowsNoOverlay) {
  test::GameplayWorld game;
  GameManager& gm = game.Start();
  // A scripted sequence's object switches invincibility with its own visibility.
  GameObject& sequence = game.engine().CreateObject("Sequence");
  sequence.AddComponent<PlayerInvincibilitySequence>();
  // No frame has been stepped since the component was added, so the switch can't wait for an
  // update.
  EXPECT_TRUE(gm.PlayerInvincible);
  gm.PlayerDamage(5000);
  EXPECT_EQ(gm.Health, 1000);
  EXPECT_EQ(gm.HealthFiller->FillAmount(), 1.0f);
  EXPECT_FALSE(gm.Dead);
  EXPECT_FALSE(game.Shown("HurtScreen"));

  sequence.SetActive(false);
  EXPECT_FALSE(gm.PlayerInvincible);
  // 1000 - 5 = 995 shows that the blocked 5000 was dropped, not saved up for when invincibility
  // ends.
  gm.PlayerDamage(5);
  EXPECT_EQ(gm.Health, 995);
}

// One row: damage is taken from a full 1000 first, then heal is added. The expected fill is health
// / 1000.
struct HealCase {
  int damage;
  int heal;
  int health;  // after healing
  float fill;
};

class GameManagerHealTest : public testing::TestWithParam<HealCase> {};

TEST_P(GameManagerHealTest, HealingStopsAtTheTuningMaximum) {
  const HealCase c = GetParam();
  test::GameplayWorld game;
  GameManager& gm = game.Start();
  gm.PlayerDamage(c.damage);
  gm.AddHealth(c.heal);
  EXPECT_EQ(gm.Health, c.health);
  EXPECT_NEAR(gm.HealthFiller->FillAmount(), c.fill, 1e-5f);
  // The label shows even when nothing was gained, as in the row that heals at full health.
  EXPECT_TRUE(game.Shown("HealthUpTextFlash"));
}

// The rows trace 1000 - 500 + 200 = 700, then 1000 - 100 + 500 = 1400 held at 1000, then a heal at
// full health.
INSTANTIATE_TEST_SUITE_P(Cases, GameManagerHealTest,
                         testing::Values(HealCase{500, 200, 700, 0.7f}, HealCase{100, 500, 1000, 1.0f},
                                         HealCase{0, 50, 1000, 1.0f}));

TEST(GameManagerHealthTest, TheHealthFlashHidesItselfAndCanShowAgain) {
  test::GameplayWorld game;
  GameManager& gm = game.Start();
  gm.AddHealth(10);
  ASSERT_TRUE(game.Shown("HealthUpTextFlash"));
  game.world.StepSeconds(2.5);
  EXPECT_FALSE(game.Shown("HealthUpTextFlash"));
  gm.AddHealth(10);
  EXPECT_TRUE(game.Shown("HealthUpTextFlash"));
}

TEST(GameManagerHealthTest, TheHealthPickupDropsOnceWhereSomethingDied) {
  test::GameplayWorld game;
  GameManager& gm = game.Start();
  GameObject& pickup = game.engine().CreateObject("HealthPickUp");
  pickup.SetActive(false);
  // Turned away on purpose: without this the rotation check at the end would pass even if the drop
  // never reset the rotation.
  pickup.GetTransform().SetRotation(Euler(0.0f, 90.0f, 0.0f));
  GameObject& first = game.engine().CreateObject("DeadEnemy");
  first.GetTransform().SetPosition({5.0f, 0.0f, 3.0f});
  GameObject& second = game.engine().CreateObject("AnotherDeadEnemy");
  second.GetTransform().SetPosition({-8.0f, 0.0f, 1.0f});

  gm.HealthPickUpObject = {};
  gm.ActivateHealthPickUp(first.GetTransform());  // no pickup in the scene: skipped
  // A skipped drop must not use up the single one allowed, so the flag stays clear and the next
  // call still works.
  EXPECT_FALSE(gm.HealthPickUpActive);

  gm.HealthPickUpObject = pickup.GetRef();
  gm.ActivateHealthPickUp(first.GetTransform());
  // The second call is ignored; had it counted, the pickup would lie at (-8, 0, 1).
  gm.ActivateHealthPickUp(second.GetTransform());
  EXPECT_TRUE(pickup.ActiveSelf());
  EXPECT_TRUE(gm.HealthPickUpActive);
  EXPECT_EQ(pickup.GetTransform().Position(), Vec3(5.0f, 0.0f, 3.0f));
  EXPECT_GT(Dot(pickup.GetTransform().Forward(), axis::Forward), 0.999f);
}

}  // namespace
}  // namespace mc
