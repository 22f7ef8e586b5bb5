// CombatAnimCallBack: the limb window in the attack state's normalised time, strict at both ends, at most
// once per visit, and closed on exit.
#include "combat/CombatAnimCallBack.h"

#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/anim/AnimatorStateInfo.h"
#include "tests/combat/SmallRobot.h"

namespace mc {
namespace {

using test::SmallRobot;

// These tests call the enter, update and exit hooks by hand with made-up state times, so the limb
// window can be checked without playing an animation. This helper supplies the valid state info
// they pass. The callback reaches the limbs through a combat reference shared by all its
// instances, so a robot must exist before a state is entered.
AnimatorStateInfo At(float t) {
  AnimatorStateInfo info;
  info.valid = true;
  info.normalized_time = t;
  return info;
}

TEST(CombatAnimCallBackTest, TheWindowOpensAfterItsStartAndClosesAfterItsEndOncePerVisit) {
  SmallRobot r;
  CombatAnimCallBack window(BodyPart::LeftLeg, 0.3f, 0.6f);
  window.OnStateEnter(*r.animator, At(0.0f), 0);
  // (time of the update, whether the left leg is open after it)
  const std::vector<std::pair<float, bool>> updates = {
      {0.1f, false}, {0.3f, false}, {0.31f, true}, {0.5f, true}, {0.6f, true},
      {0.61f, false}, {0.9f, false}, {1.35f, false}, {1.5f, false}, {2.4f, false},
  };
  // At 0.3 the limb is still shut and at 0.6 still open, since both ends must be passed. At 1.35
  // the animation is 0.35 into its second loop, yet the limb stays shut because this visit has
  // used its window.
  for (const auto& [t, open] : updates) {
    window.OnStateUpdate(*r.animator, At(t), 0);
    EXPECT_EQ(r.Open(BodyPart::LeftLeg), open) << "t = " << t;
    EXPECT_FALSE(r.Open(BodyPart::RightLeg) || r.Open(BodyPart::LeftHand) || r.Open(BodyPart::RightHand));
  }
  // A new visit opens it again.
  window.OnStateExit(*r.animator, At(2.5f), 0);
  window.OnStateEnter(*r.animator, At(0.0f), 0);
  window.OnStateUpdate(*r.animator, At(0.4f), 0);
  EXPECT_TRUE(r.Open(BodyPart::LeftLeg));
}

TEST(CombatAnimCallBackTest, LeavingInsideTheWindowClosesItOnExit) {
  SmallRobot r;
  CombatAnimCallBack window(BodyPart::RightHand, 0.3f, 0.6f);
  window.OnStateEnter(*r.animator, At(0.0f), 0);
  window.OnStateUpdate(*r.animator, At(0.5f), 0);
  ASSERT_TRUE(r.Open(BodyPart::RightHand));
  // The time is still 0.5, before the window's end, so only the exit itself can close the limb.
  window.OnStateExit(*r.animator, At(0.5f), 0);
  EXPECT_FALSE(r.Open(BodyPart::RightHand));
}

TEST(CombatAnimCallBackTest, TheSharedAbilityIsFoundAgainOnceItsRobotIsGone) {
  {
    SmallRobot first;
    CombatAnimCallBack window(BodyPart::RightHand, 0.3f, 0.6f);
    window.OnStateEnter(*first.animator, At(0.0f), 0);
    EXPECT_EQ(CombatAnimCallBack::combat.Get(), first.combat);
  }
  SmallRobot second;
  // The first robot is gone and the second has not entered a state, so the shared reference reads
  // null. Entering a state below is what finds the new ability.
  EXPECT_EQ(CombatAnimCallBack::combat.Get(), nullptr);
  CombatAnimCallBack window(BodyPart::RightHand, 0.3f, 0.6f);
  window.OnStateEnter(*second.animator, At(0.0f), 0);
  window.OnStateUpdate(*second.animator, At(0.4f), 0);
  EXPECT_TRUE(second.Open(BodyPart::RightHand));
}

}  // namespace
}  // namespace mc
