// ButtonHandAnimator: the hand hides when enabled and shows on the bus notice only while enabled.
#include "core/ButtonHandAnimator.h"

#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "tests/support/HeadlessWorld.h"

namespace mc {
namespace {

TEST(ButtonHandAnimatorTest, TheHandShowsOnTheNoticeWhileEnabled) {
  KVL::EventManager::ClearAll();
  {
    test::HeadlessWorld world;
    GameObject& hand = world.Create("Hand");
    GameObject& button = world.Create("RopeButton");
    button.SetActive(false);
    ButtonHandAnimator& animator = button.AddComponent<ButtonHandAnimator>();
    animator.hand = hand.GetRef();
    button.SetActive(true);
    EXPECT_FALSE(hand.ActiveSelf());

    KVL::EventManager::DoFireTriggerHandAnimation();
    EXPECT_TRUE(hand.ActiveSelf());

    animator.SetEnabled(false);
    hand.SetActive(false);
    KVL::EventManager::DoFireTriggerHandAnimation();
    EXPECT_FALSE(hand.ActiveSelf());
    EXPECT_TRUE(KVL::EventManager::triggerHandAnimation.Empty());

    // Without a hand the notice is harmless.
    animator.hand.Reset();
    animator.SetEnabled(true);
    KVL::EventManager::DoFireTriggerHandAnimation();
  }
  EXPECT_TRUE(KVL::EventManager::triggerHandAnimation.Empty()) << "left the bus with its object";
  KVL::EventManager::ClearAll();
}

}  // namespace
}  // namespace mc
