// On-screen buttons: held while pressed, several touches, release by code, and the swipe area.
#include "platform/input/TouchButton.h"

#include <gtest/gtest.h>

#include "platform/input/TouchPad.h"
#include "platform/ui/Image.h"
#include "tests/platform/ui/UiTestWorld.h"

namespace mc::test {
namespace {

// Presses on-screen controls through UI pointers and checks what arrives in the InputRegistry. A
// step delivers the queued pointer events to the TouchButton, which then holds its named virtual
// button. The registry publishes the edge one frame later, which is why many checks follow
// Step(2). Pointer 0 stands for the mouse and higher ids for fingers; each one keeps its own hold
// on a button. The last test does the same for TouchPad, which feeds movement to the camera axes
// instead.
class UiTouchButton : public ::testing::Test {
 protected:
  // Makes a 100 x 100 button with its lower corner at pos. The Image gives pointers something to
  // land on, and name becomes the virtual button that the tests query.
  TouchButton& Make(const std::string& name, Vec2 pos) {
    GameObject& o = ui.Rect(name + "Button", pos, {100, 100});
    o.AddComponent<Image>();
    TouchButton& b = o.AddComponent<TouchButton>();
    b.SetButtonName(name);
    return b;
  }
  InputRegistry& Input() { return ui.world.engine.Input(); }

  UiTestWorld ui;
};

TEST_F(UiTouchButton, HoldsItsVirtualButtonWhilePressedWithMouseOrTouch) {
  TouchButton& jump = Make("Jump", {100, 100});
  ui.Pointer(0, PointerPhase::Down, {150, 150});  // the mouse
  ui.world.Step();
  EXPECT_TRUE(Input().GetButton("Jump"));
  EXPECT_FALSE(Input().GetButtonDown("Jump"));  // the press edge belongs to the next frame
  ui.world.Step();
  EXPECT_TRUE(Input().GetButtonDown("Jump"));
  EXPECT_EQ(jump.GetComponent<Image>()->Tint(), jump.PressedColor());

  ui.Pointer(0, PointerPhase::Up, {150, 150});
  // The first step delivers the lift, the second shows the release edge.
  ui.world.Step(2);
  EXPECT_FALSE(Input().GetButton("Jump"));
  EXPECT_TRUE(Input().GetButtonUp("Jump"));
  EXPECT_EQ(jump.GetComponent<Image>()->Tint(), Vec4(1.0f));
}

// Touches 1 and 3 both fall in the Fire1 square, from 100 to 200, and touch 2 falls in Sprint's.
// Fire1 must count its touches, so that lifting one finger does not end the press of the other.
TEST_F(UiTouchButton, TwoButtonsHeldByTwoTouchesAndOneButtonByTwo) {
  TouchButton& fire = Make("Fire1", {100, 100});
  Make("Sprint", {400, 100});
  ui.Pointer(1, PointerPhase::Down, {150, 150});
  ui.Pointer(2, PointerPhase::Down, {450, 150});
  ui.Pointer(3, PointerPhase::Down, {120, 120});
  ui.world.Step(2);
  EXPECT_TRUE(Input().GetButton("Fire1"));
  EXPECT_TRUE(Input().GetButton("Sprint"));
  EXPECT_EQ(fire.TouchCount(), 2);

  ui.Pointer(1, PointerPhase::Up, {150, 150});
  ui.world.Step(2);
  EXPECT_TRUE(Input().GetButton("Fire1"));  // touch 3 still holds it
  ui.Pointer(3, PointerPhase::Up, {120, 120});
  ui.world.Step(2);
  EXPECT_FALSE(Input().GetButton("Fire1"));
  EXPECT_TRUE(Input().GetButton("Sprint"));
}

// Release() empties the button's touches and releases the virtual button in the current frame. The
// fingers are still on the screen, so their later lifts reach a button that no longer knows them
// and must cause no second release edge.
TEST_F(UiTouchButton, ReleaseByCodeDropsEveryTouchAndLaterLiftsChangeNothing) {
  TouchButton& shoot = Make("Fire1", {100, 100});
  ui.Pointer(1, PointerPhase::Down, {150, 150});
  ui.Pointer(2, PointerPhase::Down, {160, 160});
  ui.world.Step(2);
  shoot.Release();
  EXPECT_FALSE(shoot.IsHeld());
  EXPECT_FALSE(Input().GetButton("Fire1"));
  EXPECT_TRUE(Input().GetButtonUp("Fire1"));  // released in this very frame

  ui.Pointer(1, PointerPhase::Up, {150, 150});
  ui.Pointer(2, PointerPhase::Up, {160, 160});
  ui.world.Step(2);
  EXPECT_FALSE(Input().GetButtonDown("Fire1"));
  EXPECT_FALSE(Input().GetButtonUp("Fire1"));
  // A new touch presses it again.
  ui.Pointer(1, PointerPhase::Down, {150, 150});
  ui.world.Step(2);
  EXPECT_TRUE(Input().GetButtonDown("Fire1"));
}

TEST_F(UiTouchButton, ReleaseAllNoticeAndDisablingLetGo) {
  TouchButton& sprint = Make("Sprint", {100, 100});
  ui.Pointer(1, PointerPhase::Down, {150, 150});
  ui.world.Step(2);
  // The registry's notice reaches the button, so its own touches are cleared along with the
  // virtual button; otherwise IsHeld would still be true.
  Input().ReleaseAllControls();
  EXPECT_FALSE(sprint.IsHeld());
  EXPECT_FALSE(Input().GetButton("Sprint"));

  // A disabled touch button lets go and takes no new presses; the touch lands on its image and stops.
  ui.Pointer(2, PointerPhase::Down, {150, 150});
  ui.world.Step();
  // Disabling releases at once, without waiting for another step.
  sprint.SetEnabled(false);
  EXPECT_FALSE(Input().GetButton("Sprint"));
  ui.Pointer(3, PointerPhase::Down, {150, 150});
  ui.world.Step(2);
  EXPECT_FALSE(Input().GetButton("Sprint"));
}

// The two moves add up from the point of the press: 850 - 800 = 50 across and 320 - 300 = 20 up,
// each times 0.1. The first step hands them to the registry and the second makes them readable.
TEST(UiTouchPad, SwipeAddsMovementToTheCameraAxesForOneFrame) {
  UiTestWorld ui;
  GameObject& area = ui.Rect("Swipe", {640, 0}, {640, 720});
  area.AddComponent<Image>();
  area.AddComponent<TouchPad>();
  InputRegistry& in = ui.world.engine.Input();
  ui.Pointer(4, PointerPhase::Down, {800, 300});
  ui.Pointer(4, PointerPhase::Move, {830, 310});
  ui.Pointer(4, PointerPhase::Move, {850, 320});
  ui.world.Step(2);
  EXPECT_NEAR(in.GetAxis("Mouse X"), 5.0f, 1e-4f);  // 50 pixels × 0.1
  EXPECT_NEAR(in.GetAxis("Mouse Y"), 2.0f, 1e-4f);  // up positive
  // The finger is still down but has not moved, so the axis falls back to zero.
  ui.world.Step();
  EXPECT_EQ(in.GetAxis("Mouse X"), 0.0f);
}

}  // namespace
}  // namespace mc::test
