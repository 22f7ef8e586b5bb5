// HideMouse: the cursor is locked from the first frame and Escape toggles the lock.
#include "character/HideMouse.h"

#include <gtest/gtest.h>

#include "tests/support/HeadlessWorld.h"

namespace mc {
namespace {

TEST(HideMouseTest, TheCursorStartsLockedAndEscapeTogglesIt) {
  test::HeadlessWorld world;
  InputRegistry& input = world.engine.Input();
  HideMouse& hide = world.Create("Player").AddComponent<HideMouse>();
  world.Step();
  EXPECT_TRUE(hide.MouseToggle);
  EXPECT_TRUE(input.CursorLocked());

  input.SetKey("Escape", true);
  world.Step();
  EXPECT_FALSE(input.CursorLocked());
  world.Step();  // still held: no second flip
  EXPECT_FALSE(input.CursorLocked());

  // Something else locking the cursor does not outlast the toggle.
  input.SetCursorLocked(true);
  world.Step();
  EXPECT_FALSE(input.CursorLocked());

  input.SetKey("Escape", false);
  world.Step();
  input.SetKey("Escape", true);
  world.Step();
  EXPECT_TRUE(input.CursorLocked());
  EXPECT_TRUE(hide.MouseToggle);
}

}  // namespace
}  // namespace mc
