// SprintAddOnVariant: the blur strip shows exactly while "Run" is held.
#include "character/SprintAddOnVariant.h"

#include <gtest/gtest.h>

#include "tests/support/HeadlessWorld.h"

namespace mc::test {
namespace {

TEST(LocomotionSprintAddOnVariant, TheStripFollowsTheRunButton) {
  HeadlessWorld world;
  GameObject& strip = world.Create("BlurryComicStrip");
  world.Create("Sprint").AddComponent<SprintAddOnVariant>().BlurryComicStrip = strip.GetRef();
  world.Step();
  // The strip was created active, so finding it hidden shows that the component switched it off
  // without any button press.
  EXPECT_FALSE(strip.ActiveSelf());

  world.engine.Input().SetButton("Run", true);
  world.Step();
  EXPECT_TRUE(strip.ActiveSelf());
  // Further frames with the button still down must not toggle the strip; it follows the held
  // state, not the press.
  world.Step(3);
  EXPECT_TRUE(strip.ActiveSelf());

  world.engine.Input().SetButton("Run", false);
  world.Step();
  EXPECT_FALSE(strip.ActiveSelf());
}

}  // namespace
}  // namespace mc::test
