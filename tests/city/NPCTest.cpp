// NPC: the package AI's damage event makes the character fight back once, or run.
#include <gtest/gtest.h>

#include "city/NPC.h"
#include "platform/packages/NpcBehaviour.h"
#include "tests/support/HeadlessWorld.h"

namespace mc::test {
namespace {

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
    npc.player = Ref<Transform>(&target.GetTransform(), target.Life());
    world.Step();
    ASSERT_EQ(npc.behaviourAI.Get(), &ai);
    EXPECT_FALSE(npc.isShooting || npc.isAttacking || npc.fleed) << "calm until hurt";
    ai.Damage(10, &target);
    EXPECT_EQ(npc.isShooting, c.shooting);
    EXPECT_EQ(npc.isAttacking, c.attacking);
    EXPECT_EQ(npc.fleed, c.fled);
    ai.Damage(10, &target);  // a second hit changes nothing more
    EXPECT_EQ(npc.isShooting, c.shooting);
    EXPECT_EQ(npc.data.npcType, NPC_Type::NONE);
  }
}

}  // namespace
}  // namespace mc::test
