// The on-screen stick: axes from pointer drags, radius, dead zone, handle and release.
#include "platform/input/Joystick.h"

#include <gtest/gtest.h>

#include "platform/ui/Image.h"
#include "tests/platform/ui/UiTestWorld.h"

namespace mc::test {
namespace {

class UiJoystick : public ::testing::Test {
 protected:
  UiJoystick() {
    // A 200-unit stick whose centre is at (200, 200).
    GameObject& o = ui.Rect("Stick", {100, 100}, {200, 200});
    o.AddComponent<Image>();
    stick = &o.AddComponent<Joystick>();
    GameObject& h = ui.world.engine.CreateObject("Handle", &o.GetTransform());
    handle = &h.AddComponent<RectTransform>();
    handle->SetSizeDelta({60, 60});
    h.AddComponent<Image>();
    stick->SetHandle(handle);
  }
  InputRegistry& Input() { return ui.world.engine.Input(); }
  Vec2 Axes() { return {Input().GetAxis("Horizontal"), Input().GetAxis("Vertical")}; }
  void ExpectAxes(Vec2 expected) {
    EXPECT_NEAR(Axes().x, expected.x, 1e-4f);
    EXPECT_NEAR(Axes().y, expected.y, 1e-4f);
  }

  UiTestWorld ui;
  Joystick* stick = nullptr;
  RectTransform* handle = nullptr;
};

TEST_F(UiJoystick, DragGivesAxesWithinTheRadiusAndTheHandleFollows) {
  ui.Pointer(1, PointerPhase::Down, {250, 200});  // half way right
  ui.world.Step();
  ExpectAxes({0.5f, 0.0f});
  EXPECT_TRUE(stick->IsHeld());

  ui.Pointer(1, PointerPhase::Move, {200, 120});  // 80 down
  ui.world.Step();
  ExpectAxes({0.0f, -0.8f});
  EXPECT_NEAR(handle->AnchoredPosition().y, -80.0f, 1e-4f);

  // Far outside: clamped to the radius along the same direction.
  ui.Pointer(1, PointerPhase::Move, {200 + 300, 200 + 400});
  ui.world.Step();
  ExpectAxes({0.6f, 0.8f});
  EXPECT_NEAR(glm::length(handle->AnchoredPosition()), 100.0f, 1e-3f);
  // The handle is drawn where it was moved: centred on the clamped point.
  const UiRect h = handle->ScreenRect();
  EXPECT_NEAR(h.Center().x, 260.0f, 1e-3f);
  EXPECT_NEAR(h.Center().y, 720.0f - 280.0f, 1e-3f);

  ui.Pointer(1, PointerPhase::Up, {500, 600});
  ui.world.Step();
  ExpectAxes({0.0f, 0.0f});
  EXPECT_EQ(handle->AnchoredPosition(), Vec2(0.0f));
  EXPECT_FALSE(stick->IsHeld());
}

TEST_F(UiJoystick, DeadZoneIsZeroAndTheRestStartsFromZero) {
  stick->SetDeadZone(0.2f);
  ui.Pointer(0, PointerPhase::Down, {215, 200});  // 0.15 of the radius
  ui.world.Step();
  ExpectAxes({0.0f, 0.0f});
  ui.Pointer(0, PointerPhase::Move, {260, 200});  // 0.6: (0.6 - 0.2) / 0.8
  ui.world.Step();
  ExpectAxes({0.5f, 0.0f});
  ui.Pointer(0, PointerPhase::Move, {400, 200});
  ui.world.Step();
  ExpectAxes({1.0f, 0.0f});
}

TEST_F(UiJoystick, SecondPointerCannotTakeTheStickAndReleaseByCodeRecentres) {
  ui.Pointer(1, PointerPhase::Down, {250, 200});
  ui.Pointer(2, PointerPhase::Down, {150, 200});
  ui.world.Step();
  ExpectAxes({0.5f, 0.0f});
  ui.Pointer(2, PointerPhase::Up, {150, 200});
  ui.world.Step();
  ExpectAxes({0.5f, 0.0f});

  Input().ReleaseAllControls();
  ExpectAxes({0.0f, 0.0f});
  EXPECT_FALSE(stick->IsHeld());
  EXPECT_EQ(handle->AnchoredPosition(), Vec2(0.0f));
  // The finger that was let go of no longer steers.
  ui.Pointer(1, PointerPhase::Move, {300, 200});
  ui.world.Step();
  ExpectAxes({0.0f, 0.0f});
}

TEST_F(UiJoystick, HidingTheStickReleasesItAndOtherSourcesStillWriteTheAxis) {
  Input().SetAxis("Horizontal", -0.25f);  // a script or the keyboard
  ui.Pointer(0, PointerPhase::Down, {300, 200});
  ui.world.Step();
  ExpectAxes({1.0f, 0.0f});
  stick->Owner().SetActive(false);
  ExpectAxes({-0.25f, 0.0f});
}

}  // namespace
}  // namespace mc::test
