// CombatAttackSequencer: "combatId" on entry, the next step on exit, back to 0 after the last.
#include "combat/CombatAttackSequencer.h"

#include <vector>

#include <gtest/gtest.h>

#include "platform/anim/AnimatorStateInfo.h"
#include "tests/combat/SmallRobot.h"

namespace mc {
namespace {

// Both tests drive the sequencer by hand: entering a state writes the current step to the
// animator's "combatId", and leaving it moves the step on. The pair must therefore be called in
// that order for each visit.
TEST(CombatAttackSequencerTest, StepsRunFromZeroToTheLastAndWrap) {
  struct Case {
    int max;
    std::vector<int> ids;
  };
  const Case cases[] = {
      {3, {0, 1, 2, 0, 1}},
      {4, {0, 1, 2, 3, 0, 1}},
      {1, {0, 0, 0}},
      {0, {0, 0}},  // no steps: always the first
  };
  for (const Case& c : cases) {
    test::SmallRobot r;
    CombatAttackSequencer sequencer(c.max);
    AnimatorStateInfo info;
    std::vector<int> ids;
    // One round is one visit. With a maximum of 3 the exit after id 2 goes back to 0, so five
    // visits give 0, 1, 2, 0, 1.
    for (size_t i = 0; i < c.ids.size(); ++i) {
      sequencer.OnStateEnter(*r.animator, info, 0);
      ids.push_back(r.animator->GetInteger("combatId"));
      sequencer.OnStateExit(*r.animator, info, 0);
    }
    EXPECT_EQ(ids, c.ids) << "max " << c.max;
  }
}

TEST(CombatAttackSequencerTest, EachStateKeepsItsOwnCount) {
  test::SmallRobot r;
  CombatAttackSequencer fists(4), sword(3);
  AnimatorStateInfo info;
  fists.OnStateEnter(*r.animator, info, 0);
  fists.OnStateExit(*r.animator, info, 0);
  fists.OnStateEnter(*r.animator, info, 0);
  fists.OnStateExit(*r.animator, info, 0);
  sword.OnStateEnter(*r.animator, info, 0);
  EXPECT_EQ(r.animator->GetInteger("combatId"), 0);
  // Both sequencers write the same parameter, and the sword has just put 0 there. The fists still
  // write 2 after their two finished visits, so the count lives in the sequencer and is not read
  // back from the animator.
  fists.OnStateEnter(*r.animator, info, 0);
  EXPECT_EQ(r.animator->GetInteger("combatId"), 2);
}

}  // namespace
}  // namespace mc
