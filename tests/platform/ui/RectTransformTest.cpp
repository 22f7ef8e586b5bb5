// Rect layout: anchors, pivots, offsets and canvas scaling as the window changes size.
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "tests/platform/ui/UiTestWorld.h"

namespace mc::test {
namespace {

// For ScreenRect() the y axis points down, so min is the top-left corner.
void ExpectRect(const UiRect& r, Vec2 min, Vec2 max) {
  EXPECT_NEAR(r.min.x, min.x, 1e-3f);
  EXPECT_NEAR(r.min.y, min.y, 1e-3f);
  EXPECT_NEAR(r.max.x, max.x, 1e-3f);
  EXPECT_NEAR(r.max.y, max.y, 1e-3f);
}

// A window size and match setting, with the scale expected against a 1280 × 720 reference.
struct ScaleCase {
  Vec2 screen;
  float match;
  float scale;
};

class CanvasScaling : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(CanvasScaling, ScaleFollowsTheMatchedAxis) {
  HeadlessWorld world;
  Canvas& canvas = world.Create("Canvas").AddComponent<Canvas>();
  canvas.SetReferenceResolution({1280, 720});
  canvas.SetMatchWidthOrHeight(GetParam().match);
  // The screen size is passed in directly, so no frame has to run.
  EXPECT_NEAR(canvas.ScaleFactorFor(GetParam().screen), GetParam().scale, 1e-4f);
}

// The blend averages logarithms, not ratios. For 640 × 720 the ratios are 0.5 and 1, so the scale
// is 2^(-0.5) = 0.70711, where a plain mean would give 0.75.
INSTANTIATE_TEST_SUITE_P(Ui, CanvasScaling,
                         ::testing::Values(ScaleCase{{1280, 720}, 0.5f, 1.0f},
                                           ScaleCase{{2560, 1440}, 0.5f, 2.0f},
                                           ScaleCase{{2560, 720}, 0.0f, 2.0f},   // width matched
                                           ScaleCase{{2560, 720}, 1.0f, 1.0f},   // height matched
                                           ScaleCase{{2560, 360}, 0.5f, 1.0f},   // log blend: 2 and 0.5
                                           ScaleCase{{640, 720}, 0.5f, 0.70711f}));

TEST(UiLayout, CornerAnchoredRectKeepsItsMarginWhenTheWindowGrows) {
  UiTestWorld ui;
  ui.canvas.SetScaleMode(Canvas::ScaleMode::ScaleWithScreenSize);
  ui.canvas.SetReferenceResolution({1280, 720});
  // Only the height sets the scale, so the wider window below gives 1440 / 720 = 2 although its
  // width grew by less.
  ui.canvas.SetMatchWidthOrHeight(1.0f);
  GameObject& o = ui.world.Create("Pause");
  o.GetTransform().SetParent(&ui.canvas_object.GetTransform());
  RectTransform& r = o.AddComponent<RectTransform>();
  // With both anchors on one corner the size delta is the whole size, and the pivot in that corner
  // makes the position a margin.
  r.SetAnchors({1, 1}, {1, 1});
  r.SetPivot({1, 1});
  r.SetAnchoredPosition({-20, -10});
  r.SetSizeDelta({100, 50});

  ui.world.Step();
  // Right edge 1280 - 20 = 1260, left edge 1260 - 100 = 1160; the top is 10 below the screen's
  // top.
  ExpectRect(r.ScreenRect(), {1160, 10}, {1260, 60});

  // Twice the height: everything doubles and stays in the top-right corner.
  ui.ui.SetScreenSize({2000, 1440});
  ui.world.Step();
  EXPECT_NEAR(ui.canvas.ScaleFactor(), 2.0f, 1e-5f);
  // Margins and size both double: 2000 - 40 = 1960, and 1960 - 200 = 1760.
  ExpectRect(r.ScreenRect(), {1760, 20}, {1960, 120});
}

TEST(UiLayout, StretchedRectFollowsItsParentWithOffsets) {
  UiTestWorld ui;
  GameObject& panel = ui.Rect("Panel", {100, 100}, {400, 200});
  GameObject& fill = ui.world.engine.CreateObject("Fill", &panel.GetTransform());
  RectTransform& r = fill.AddComponent<RectTransform>();
  r.Stretch();
  // Offsets are measured from the parent's matching corners, so a positive min and a negative max
  // both move inwards.
  r.SetOffsetMin({10, 20});
  r.SetOffsetMax({-30, -40});
  ui.world.Step();
  // Panel spans x 100..500, y 100..300 (y up); the screen is y down from 720.
  ExpectRect(r.ScreenRect(), {110, 720 - 260}, {470, 720 - 120});

  // The panel's right edge moves from 500 to 700, and the fill keeps its inset of 30: 670.
  panel.GetComponent<RectTransform>()->SetSizeDelta({600, 200});
  ui.world.Step();
  ExpectRect(r.ScreenRect(), {110, 720 - 260}, {670, 720 - 120});
}

TEST(UiLayout, OffsetsAndAnchoredPositionDescribeTheSameRect) {
  HeadlessWorld world;
  RectTransform& r = world.Create().AddComponent<RectTransform>();
  r.SetAnchors({0, 0}, {1, 1});
  // An off-centre pivot, so that a mistake in converting offsets to position and size would show.
  r.SetPivot({0.25f, 0.75f});
  r.SetOffsetMin({10, 20});
  r.SetOffsetMax({-30, -40});
  UiRect rect;
  Affine2 to_parent;
  // Place() works on a given parent rect, so no canvas or frame is needed; to_parent carries the
  // corners into the parent's space.
  r.Place(UiRect{{0, 0}, {200, 100}}, rect, to_parent);
  // Corners in the parent's space: (10, 20) to (170, 60).
  ExpectRect(UiRect{to_parent.Apply(rect.min), to_parent.Apply(rect.max)}, {10, 20}, {170, 60});
  // Reading both back shows that setting one offset left the other alone.
  EXPECT_NEAR(r.OffsetMin().x, 10, 1e-4f);
  EXPECT_NEAR(r.OffsetMax().y, -40, 1e-4f);
}

TEST(UiLayout, PivotAndTransformScaleAndRotationApplyAroundThePivot) {
  UiTestWorld ui;
  GameObject& o = ui.Rect("Icon", {200, 200}, {100, 40});
  RectTransform& r = *o.GetComponent<RectTransform>();
  r.SetAnchors({0, 0}, {0, 0});
  r.SetPivot({0.5f, 0.5f});
  r.SetAnchoredPosition({300, 300});  // the centre
  // Around the centre (300, 300) the size becomes 200 × 20, so x is 200..400 and y 290..310 before
  // the flip to screen space.
  o.GetTransform().SetLocalScale({2, 0.5f, 1});
  ui.world.Step();
  ExpectRect(r.ScreenRect(), {200, 720 - 310}, {400, 720 - 290});

  // Scale is reset so that only the rotation counts: a quarter turn swaps 100 × 40 to 40 × 100
  // around the same centre.
  o.GetTransform().SetLocalScale({1, 1, 1});
  o.GetTransform().SetLocalEulerAngles({0, 0, 90});
  ui.world.Step();
  ExpectRect(r.ScreenRect(), {280, 720 - 350}, {320, 720 - 250});
}

TEST(UiLayout, ObjectsWithoutRectFillTheirParentAndInactiveOnesAreNotLaidOut) {
  UiTestWorld ui;
  GameObject& panel = ui.Rect("Panel", {100, 100}, {400, 200});
  // Has no RectTransform, so the child's (10, 10) counts from the panel's corner and lands at
  // (110, 110).
  GameObject& group = ui.world.engine.CreateObject("Group", &panel.GetTransform());
  GameObject& child = ui.Rect("Child", {10, 10}, {50, 50}, &group.GetTransform());
  ui.world.Step();
  RectTransform& r = *child.GetComponent<RectTransform>();
  EXPECT_TRUE(r.IsLaidOut());
  ExpectRect(r.ScreenRect(), {110, 720 - 160}, {160, 720 - 110});

  // Only the parent is switched off; the child drops out of layout on the next frame without being
  // touched itself.
  group.SetActive(false);
  ui.world.Step();
  EXPECT_FALSE(r.IsLaidOut());
}

}  // namespace
}  // namespace mc::test
