// NPC: the package AI's damage event makes the character fight back once, or run.
#include <gtest/gtest.h>

#include "city/NPC.h"
#include "platform/packages/NpcBehaviour.h"
#include "city/CutMeshOnDeath.h"
#include "core/GameManager.h"
#include "tests/city/CityLifeTestWorld.h"
#include "tests/support/HeadlessWorld.h"

namespace mc::test {
namespace {

// Each case gets a fresh world, so no state carries over. The outcome is read straight after the
// hit, with no step between, so the reaction has to happen inside the Damage call itself.
TEST(NPCTest, AHitMakesItAttackOnceByItsAttackTypeOrFlee) {
  struct Case {
    ATTACKTYPE type;
    bool shooting, attacking, fled;
  };
  for (const Case& c : {Case{ATTACKTYPE::SHOOT, true, false, false}, Case{ATTACKTYPE::MELEE, false, true, false},
                        Case{ATTACKTYPE::NONE, false, false, true}}) {
    HeadlessWorld world;
    GameObject& target = world.Create("Player");
    GameObject& o = world.Create("Npc");
    NpcBehaviour& ai = o.AddComponent<NpcBehaviour>();
    ai.starting_health = 100;
    NPC& npc = o.AddComponent<NPC>();
    npc.attackType = c.type;
    // The target is assigned by hand before the first step. Its Life() token goes into the Ref
    // together with the pointer.
    npc.player = Ref<Transform>(&target.GetTransform(), target.Life());
    world.Step();
    // The test never sets behaviourAI. After one step the NPC must have linked itself to the
    // component on its own object, or the hit below would not reach it.
    ASSERT_EQ(npc.behaviourAI.Get(), &ai);
    EXPECT_FALSE(npc.isShooting || npc.isAttacking || npc.fleed) << "calm until hurt";
    ai.Damage(10, &target);
    EXPECT_EQ(npc.isShooting, c.shooting);
    EXPECT_EQ(npc.isAttacking, c.attacking);
    EXPECT_EQ(npc.fleed, c.fled);
    ai.Damage(10, &target);  // a second hit changes nothing more
    EXPECT_EQ(npc.isShooting, c.shooting);
    // Nothing in the test assigns npcType, so it must still hold NONE after two hits.
    EXPECT_EQ(npc.data.npcType, NPC_Type::NONE);
  }
}

}  // namespace
}  // namespace mc::test

namespace mc::test {
namespace {

TEST(NPCTest, TheGangBrawlerLoitersUntilHurtThenFightsTheRobotWithItsFists) {
  CityLifeTestWorld w;
  w.PutPlayer({0.0f, 0.0f, 0.0f});
  GameObject& brawler = w.game.engine().Instantiate(*GangBrawlerTemplate(), Vec3(6.0f, 0.0f, 0.0f), kIdentity);
  NPC& npc = *brawler.GetComponent<NPC>();
  npc.player = Ref<Transform>(&w.player.GetTransform(), w.player.Life());
  EXPECT_EQ(npc.data.npcType, NPC_Type::GANGSTER);
  // The baseline is taken before the calm period, so any blow landed in those four seconds would
  // show as a difference.
  const int health = w.gm.Health;
  w.StepSeconds(4.0);
  EXPECT_EQ(w.gm.Health, health) << "calm until hurt";
  EXPECT_FALSE(npc.isAttacking);
  // Damage enters through CutMeshOnDeath here rather than through the package AI, and isAttacking
  // must again be set before the next step.
  brawler.GetComponent<CutMeshOnDeath>()->ApplyDamage(40.0f, false);
  EXPECT_TRUE(npc.isAttacking);
  ASSERT_TRUE(w.StepUntil([&] { return w.gm.Health < health; }, 8.0)) << "it came for the robot and struck";
  // Beaten, it goes to pieces.
  brawler.GetComponent<CutMeshOnDeath>()->ApplyDamage(1000.0f, false);
  // Half a second is left between the fatal damage and the check that the brawler's object has
  // been switched off.
  w.StepSeconds(0.5);
  EXPECT_FALSE(brawler.ActiveSelf());
}

}  // namespace
}  // namespace mc::test
