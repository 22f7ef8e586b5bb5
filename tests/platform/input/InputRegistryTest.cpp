// The input registry: edges per frame, several sources per name, forced release, movement axes, touches.
#include "platform/input/InputRegistry.h"

#include <gtest/gtest.h>

#include <limits>

namespace mc::test {
namespace {

// Drives an InputRegistry directly, without a device or UI, and checks its frame rules. Button
// changes, movement deltas and touches are collected until BeginFrame, which publishes them for
// one frame, whereas SetAxis and the forced releases can be read back at once. Each control writes
// under its own source, so several can share a name without cancelling each other. A tap that
// starts and ends between two BeginFrame calls therefore reads as pressed, held and released
// together, and is gone after the next one.
TEST(InputRegistry, TapInsideOneFrameIsSeenOnceAsPressedHeldAndReleased) {
  InputRegistry in;
  in.SetButton("Jump", true);
  in.SetButton("Jump", false);
  EXPECT_FALSE(in.GetButtonDown("Jump"));  // edges wait for the frame
  in.BeginFrame();
  EXPECT_TRUE(in.GetButtonDown("Jump"));
  EXPECT_TRUE(in.GetButton("Jump"));
  EXPECT_TRUE(in.GetButtonUp("Jump"));
  in.BeginFrame();
  EXPECT_FALSE(in.GetButtonDown("Jump"));
  EXPECT_FALSE(in.GetButton("Jump"));
  EXPECT_FALSE(in.GetButtonUp("Jump"));
}

// The button is held as long as at least one source holds it, so the touch letting go gives no
// release edge while the key is still down.
TEST(InputRegistry, ButtonStaysHeldUntilEverySourceLetsGo) {
  InputRegistry in;
  const auto key = in.NewSource(), touch = in.NewSource();
  in.SetButton("Sprint", key, true);
  in.SetButton("Sprint", touch, true);
  in.BeginFrame();
  EXPECT_TRUE(in.GetButtonDown("Sprint"));
  in.SetButton("Sprint", touch, false);
  in.BeginFrame();
  EXPECT_TRUE(in.GetButton("Sprint"));
  EXPECT_FALSE(in.GetButtonUp("Sprint"));
  in.SetButton("Sprint", key, false);
  in.BeginFrame();
  EXPECT_FALSE(in.GetButton("Sprint"));
  EXPECT_TRUE(in.GetButtonUp("Sprint"));
}

// ReleaseButton acts without waiting for BeginFrame and overrides every source. Afterwards the
// touch presses again without having let go first, and that still counts as a new press.
TEST(InputRegistry, ForcedReleaseReadsReleasedThisFrameUntilAFreshPress) {
  InputRegistry in;
  const auto key = in.NewSource(), touch = in.NewSource();
  in.SetButton("Fire1", key, true);
  in.SetButton("Fire1", touch, true);
  in.BeginFrame();
  in.ReleaseButton("Fire1");
  EXPECT_FALSE(in.GetButton("Fire1"));
  EXPECT_TRUE(in.GetButtonUp("Fire1"));
  EXPECT_FALSE(in.GetButtonDown("Fire1"));
  in.BeginFrame();
  EXPECT_FALSE(in.GetButtonUp("Fire1"));
  EXPECT_FALSE(in.GetButton("Fire1"));
  // A source letting go of a press the release already took changes nothing; a new press counts.
  in.SetButton("Fire1", key, false);
  in.SetButton("Fire1", touch, true);
  in.BeginFrame();
  EXPECT_TRUE(in.GetButtonDown("Fire1"));
  // Releasing something not held is no edge.
  in.ReleaseButton("Jump");
  EXPECT_FALSE(in.GetButtonUp("Jump"));
}

// Covers values written both with a named source and without one. ControlsReleased fires once per
// call, which lets on-screen controls drop their own held state too.
TEST(InputRegistry, ReleaseAllControlsReleasesButtonsZeroesAxesAndTellsTheControls) {
  InputRegistry in;
  int notices = 0;
  in.ControlsReleased.Add([&] { ++notices; });
  const auto stick = in.NewSource();
  in.SetButton("Jump", true);
  in.SetButton("Sprint", stick, true);
  in.SetAxis("Horizontal", stick, 0.7f);
  in.SetAxis("Vertical", -0.4f);
  in.BeginFrame();
  in.ReleaseAllControls();
  EXPECT_EQ(notices, 1);
  EXPECT_FALSE(in.GetButton("Jump"));
  EXPECT_TRUE(in.GetButtonUp("Sprint"));
  EXPECT_EQ(in.GetAxis("Horizontal"), 0.0f);
  EXPECT_EQ(in.GetAxis("Vertical"), 0.0f);
}

// Sources are compared by size, not summed: 1.0 beats -0.3, and once the keys return to 0 the
// stick's -0.3 shows with its sign. Deltas do add up, 0.5 + 0.25 = 0.75, and appear at the next
// BeginFrame.
TEST(InputRegistry, AxisReadsTheLargestMagnitudeAndMovementLastsOneFrame) {
  InputRegistry in;
  const auto keys = in.NewSource(), stick = in.NewSource(), mouse = in.NewSource();
  in.SetAxis("Horizontal", keys, 1.0f);
  in.SetAxis("Horizontal", stick, -0.3f);
  EXPECT_EQ(in.GetAxis("Horizontal"), 1.0f);
  in.SetAxis("Horizontal", keys, 0.0f);
  EXPECT_EQ(in.GetAxis("Horizontal"), -0.3f);
  EXPECT_EQ(in.GetAxis("Unknown"), 0.0f);

  in.AddAxisDelta("Mouse X", mouse, 0.5f);
  in.AddAxisDelta("Mouse X", mouse, 0.25f);
  EXPECT_EQ(in.GetAxis("Mouse X"), 0.0f);
  in.BeginFrame();
  EXPECT_EQ(in.GetAxis("Mouse X"), 0.75f);
  in.BeginFrame();
  EXPECT_EQ(in.GetAxis("Mouse X"), 0.0f);
}

// Movement is measured between frames, not between calls: from (100, 100) by way of (90, 100) to
// (80, 110) gives (-20, 10). An ended touch stays listed for one frame so that its end can be
// seen, then it is dropped.
TEST(InputRegistry, TouchesCarryPhaseAndMovementPerFrame) {
  InputRegistry in;
  in.SetTouch(1, {100, 100});
  in.SetTouch(2, {300, 100});
  in.BeginFrame();
  ASSERT_EQ(in.TouchCount(), 2);
  EXPECT_TRUE(in.GetTouch(0).began);
  EXPECT_EQ(in.GetTouch(0).delta, Vec2(0.0f));

  in.SetTouch(1, {90, 100});
  in.SetTouch(1, {80, 110});
  in.EndTouch(2);
  in.BeginFrame();
  ASSERT_EQ(in.TouchCount(), 2);
  EXPECT_FALSE(in.GetTouch(0).began);
  EXPECT_EQ(in.GetTouch(0).delta, Vec2(-20, 10));
  EXPECT_TRUE(in.GetTouch(1).ended);

  in.BeginFrame();
  ASSERT_EQ(in.TouchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).id, 1);
  EXPECT_EQ(in.GetTouch(0).delta, Vec2(0.0f));
}

// A refused value leaves the previous one standing. A NaN delta is left out of the sum, because
// adding it would turn the whole frame's movement into NaN.
TEST(InputRegistry, AxisValuesThatAreNotNumbersAreRefused) {
  InputRegistry input;
  input.SetAxis("Horizontal", 0.5f);
  input.SetAxis("Horizontal", std::numeric_limits<float>::infinity());
  input.SetAxis("Horizontal", std::numeric_limits<float>::quiet_NaN());
  const InputRegistry::Source mouse = input.NewSource();
  input.AddAxisDelta("Mouse X", mouse, 2.0f);
  input.AddAxisDelta("Mouse X", mouse, std::numeric_limits<float>::quiet_NaN());
  input.BeginFrame();
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0.5f);
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 2.0f);
}

}  // namespace
}  // namespace mc::test
