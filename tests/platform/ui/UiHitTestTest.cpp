// Hit testing: the topmost touch target wins, canvas groups swallow or pass touches, inactive objects and
// images that do not accept touches are ignored, and several pointers work at once.
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "tests/platform/ui/UiTestWorld.h"

namespace mc::test {
namespace {

struct Clicks {
  int back = 0;
  int front = 0;
};

class UiHitTest : public ::testing::Test {
 protected:
  Button& MakeButton(const std::string& name, Vec2 pos, Vec2 size, int& counter, Transform* parent = nullptr) {
    GameObject& o = ui.Rect(name, pos, size, parent);
    o.AddComponent<Image>();
    Button& b = o.AddComponent<Button>();
    b.OnClick.Add([&counter] { ++counter; });
    return b;
  }

  Clicks clicks;  // before the world: buttons write into it until the engine goes
  UiTestWorld ui;
};

TEST_F(UiHitTest, TopmostTargetWinsAndLaterSiblingsDrawOnTop) {
  Button& back = MakeButton("Back", {100, 100}, {200, 200}, clicks.back);
  MakeButton("Front", {150, 150}, {200, 200}, clicks.front);
  ui.Tap({200, 200});  // where both overlap
  EXPECT_EQ(clicks.front, 1);
  EXPECT_EQ(clicks.back, 0);
  ui.Tap({120, 120});  // only the back one
  EXPECT_EQ(clicks.back, 1);

  // Moving the back button last in sibling order puts it on top.
  back.GetTransform().SetSiblingIndex(5);
  ui.Tap({200, 200});
  EXPECT_EQ(clicks.back, 2);
  EXPECT_EQ(clicks.front, 1);
}

TEST_F(UiHitTest, CanvasGroupsSwallowOrPassTouches) {
  MakeButton("Back", {100, 100}, {200, 200}, clicks.back);
  GameObject& panel = ui.Rect("Panel", {0, 0}, {1280, 720});
  CanvasGroup& group = panel.AddComponent<CanvasGroup>();
  Button& front = MakeButton("Front", {100, 100}, {200, 200}, clicks.front, &panel.GetTransform());

  // Not interactable: the front button still takes the touch but does nothing, so nothing is clicked.
  group.SetInteractable(false);
  ui.Tap({150, 150});
  EXPECT_EQ(clicks.front, 0);
  EXPECT_EQ(clicks.back, 0);
  EXPECT_FALSE(front.IsInteractable());
  EXPECT_FALSE(front.Click());

  // Not blocking touches: they fall through to the button below.
  group.SetInteractable(true);
  group.SetBlocksRaycasts(false);
  ui.Tap({150, 150});
  EXPECT_EQ(clicks.front, 0);
  EXPECT_EQ(clicks.back, 1);

  // A nested group cannot block again what its parent let through...
  GameObject& inner = ui.world.engine.CreateObject("Inner", &panel.GetTransform());
  inner.AddComponent<CanvasGroup>();
  front.GetTransform().SetParent(&inner.GetTransform(), false);
  ui.Tap({150, 150});
  EXPECT_EQ(clicks.back, 2);
  // ...unless it ignores the groups above it.
  inner.GetComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
  ui.Tap({150, 150});
  EXPECT_EQ(clicks.front, 1);
  EXPECT_EQ(clicks.back, 2);
}

TEST_F(UiHitTest, InactiveObjectsAndImagesThatRefuseTouchesAreIgnored) {
  MakeButton("Back", {100, 100}, {200, 200}, clicks.back);
  Button& front = MakeButton("Front", {100, 100}, {200, 200}, clicks.front);

  front.Owner().SetActive(false);
  ui.Tap({150, 150});
  EXPECT_EQ(clicks.back, 1);

  front.Owner().SetActive(true);
  front.GetComponent<Image>()->SetRaycastTarget(false);
  ui.Tap({150, 150});
  EXPECT_EQ(clicks.back, 2);
  EXPECT_EQ(clicks.front, 0);

  // A decoration that accepts touches and has no control over it swallows them.
  front.GetComponent<Image>()->SetRaycastTarget(true);
  front.SetEnabled(false);
  ui.Tap({150, 150});
  EXPECT_EQ(clicks.back, 2);
  EXPECT_EQ(clicks.front, 0);
}

TEST_F(UiHitTest, ReleaseMustLandOnTheControlThatTookThePress) {
  Button& back = MakeButton("Back", {100, 100}, {200, 200}, clicks.back);
  ui.Pointer(0, PointerPhase::Down, {150, 150});
  ui.world.Step();
  EXPECT_TRUE(back.IsPressed());
  EXPECT_EQ(back.GetComponent<Image>()->Tint(), back.PressedColor());
  ui.Pointer(0, PointerPhase::Move, {600, 600});
  ui.Pointer(0, PointerPhase::Up, {600, 600});
  ui.world.Step();
  EXPECT_EQ(clicks.back, 0);
  EXPECT_FALSE(back.IsPressed());
  EXPECT_EQ(back.GetComponent<Image>()->Tint(), back.NormalColor());

  // A cancelled pointer never clicks.
  ui.Pointer(0, PointerPhase::Down, {150, 150});
  ui.Pointer(0, PointerPhase::Cancel, {150, 150});
  ui.world.Step();
  EXPECT_EQ(clicks.back, 0);
}

TEST_F(UiHitTest, SeveralTouchesPressTwoButtonsAtOnce) {
  Button& left = MakeButton("Left", {100, 100}, {100, 100}, clicks.back);
  Button& right = MakeButton("Right", {800, 100}, {100, 100}, clicks.front);
  ui.Pointer(1, PointerPhase::Down, {150, 150});
  ui.Pointer(2, PointerPhase::Down, {850, 150});
  ui.world.Step();
  EXPECT_TRUE(left.IsPressed());
  EXPECT_TRUE(right.IsPressed());
  EXPECT_TRUE(ui.ui.IsPointerDown(1));
  EXPECT_TRUE(ui.ui.IsPointerDown(2));

  ui.Pointer(2, PointerPhase::Up, {850, 150});
  ui.world.Step();
  EXPECT_EQ(clicks.front, 1);
  EXPECT_EQ(clicks.back, 0);
  EXPECT_TRUE(left.IsPressed());

  ui.Pointer(1, PointerPhase::Up, {150, 150});
  ui.world.Step();
  EXPECT_EQ(clicks.back, 1);
}

TEST_F(UiHitTest, HigherSortOrderCanvasIsOnTop) {
  MakeButton("Back", {100, 100}, {200, 200}, clicks.back);
  GameObject& popup = ui.world.Create("Popup");
  popup.AddComponent<RectTransform>();
  Canvas& top = popup.AddComponent<Canvas>();
  top.SetScaleMode(Canvas::ScaleMode::ConstantPixelSize);
  MakeButton("Ok", {100, 100}, {200, 200}, clicks.front, &popup.GetTransform());
  top.SetSortOrder(-1);
  ui.Tap({150, 150});
  EXPECT_EQ(clicks.back, 1);
  top.SetSortOrder(1);
  ui.Tap({150, 150});
  EXPECT_EQ(clicks.front, 1);
  ASSERT_EQ(ui.ui.RootCanvases().size(), 2u);
  EXPECT_EQ(ui.ui.RootCanvases().back(), &top);
}

TEST_F(UiHitTest, ClickHandlerThatHidesItsScreenLeavesTheNextTouchToWhatIsBelow) {
  Button& back = MakeButton("Back", {100, 100}, {200, 200}, clicks.back);
  GameObject& screen = ui.Rect("Screen", {0, 0}, {1280, 720});
  screen.AddComponent<Image>();
  Button& close = MakeButton("Close", {100, 100}, {200, 200}, clicks.front, &screen.GetTransform());
  close.OnClick.Add([&screen] { screen.SetActive(false); });
  // Both taps run in one frame: the second sees the screen already gone.
  ui.Pointer(0, PointerPhase::Down, {150, 150});
  ui.Pointer(0, PointerPhase::Up, {150, 150});
  ui.Tap({150, 150});
  EXPECT_EQ(clicks.front, 1);
  EXPECT_EQ(clicks.back, 1);
  EXPECT_EQ(ui.ui.Raycast(UiTestWorld::Screen({150, 150})), back.GetComponent<Image>());
}

}  // namespace
}  // namespace mc::test
