// Health: the order and count of its events on the killing hit and after, clamping, and the full heal.
#include "combat/Health.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/support/HeadlessWorld.h"

namespace mc {
namespace {

// The fixture wires the three events of one Health into a journal, so the tests can compare their
// exact order and number as well as the health value. Health is filled by the first frame, which
// is why most tests call Begin before dealing damage. Begin also empties the journal, leaving only
// what the test itself causes.
class HealthTest : public ::testing::Test {
 protected:
  HealthTest() {
    health.maxHealth = 100.0f;
    health.OnDamaged.Add([this] { journal.Add("damaged"); });
    health.OnHealed.Add([this] { journal.Add("healed"); });
    health.OnDead.Add([this](bool fire) { journal.Add(fire ? "dead fire" : "dead"); });
  }
  // The first frame fills the health.
  void Begin() {
    world.Step();
    journal.lines.clear();
  }

  test::Journal journal;
  test::HeadlessWorld world;
  // Members are initialised in the order they are declared, so the world must stay above this
  // reference, whose initialiser creates the robot in it.
  Health& health = world.Create("Robot").AddComponent<Health>();
};

TEST_F(HealthTest, TheExactRemainingHealthDamagesThenKillsOnceAtZero) {
  Begin();
  health.ApplyDamage(60.0f, false);
  // 100 - 60 leaves 40, and this hit takes exactly that. It still reports damage before death, and
  // its fire flag is passed on to the death event.
  health.ApplyDamage(40.0f, true);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"damaged", "damaged", "dead fire"}));
  EXPECT_EQ(health.currentHealth, 0.0f);
}

TEST_F(HealthTest, TheDeadTakeNoFurtherHitsAndRaiseNothing) {
  Begin();
  health.ApplyDamage(100.0f, false);
  journal.lines.clear();
  health.ApplyDamage(10.0f, false);
  health.ApplyDamage(-10.0f, false);  // not even a heal
  EXPECT_TRUE(journal.lines.empty());
  EXPECT_EQ(health.currentHealth, 0.0f);
}

TEST_F(HealthTest, OneHitLeavesHealthWithinZeroAndMax) {
  struct Case {
    float before_hit;  // damage dealt first
    float amount;
    float expected;
    bool dies;
  };
  const Case cases[] = {
      {0.0f, 30.0f, 70.0f, false},    // plain hit
      {0.0f, 250.0f, 0.0f, true},     // overkill clamps to 0
      {50.0f, -20.0f, 70.0f, false},  // a negative amount heals
      {50.0f, -80.0f, 100.0f, false}, // ... up to the maximum
      {0.0f, 99.5f, 0.5f, false},     // a sliver stays alive
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "after " << c.before_hit << " then " << c.amount);
    // Each case gets its own Health, since one that died in an earlier case would ignore the hits
    // of the next.
    Health& h = world.Create("Target").AddComponent<Health>();
    h.maxHealth = 100.0f;
    int deaths = 0;
    h.OnDead.Add([&deaths](bool) { ++deaths; });
    // Without this frame the new Health would not be filled yet and would ignore both hits.
    world.Step();
    if (c.before_hit > 0.0f) h.ApplyDamage(c.before_hit, false);
    // For the fourth row the first hit leaves 50 and the second adds 80. The sum of 130 is held at
    // the maximum of 100.
    h.ApplyDamage(c.amount, false);
    EXPECT_FLOAT_EQ(h.currentHealth, c.expected);
    EXPECT_EQ(deaths, c.dies ? 1 : 0);
  }
}

TEST_F(HealthTest, AHitBeforeTheFirstFrameIsIgnored) {
  // The amount would kill a full robot, so any effect of this early hit would show as an event or
  // as less than 100 after the frame.
  health.ApplyDamage(500.0f, false);
  EXPECT_TRUE(journal.lines.empty());
  world.Step();
  EXPECT_EQ(health.currentHealth, 100.0f);
  EXPECT_TRUE(journal.lines.empty());
}

TEST_F(HealthTest, HealingTheDeadRestoresFullHealthAndTheNextKillCountsAgain) {
  Begin();
  health.ApplyDamage(100.0f, false);
  health.HealPlayer();
  EXPECT_EQ(health.currentHealth, 100.0f);
  // The second death in the list shows that healing also lifted the dead state; otherwise this hit
  // would have been ignored.
  health.ApplyDamage(100.0f, false);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"damaged", "dead", "healed", "damaged", "dead"}));
}

}  // namespace
}  // namespace mc
