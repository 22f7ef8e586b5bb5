// The immediate-mode overlay: commands in order, labels laid out in their rectangles, and components
// drawing in the overlay pass each frame.
#include "platform/render/Overlay.h"

#include "platform/render/GuiComponent.h"
#include "platform/render/OverlayFont.h"
#include "tests/platform/render/RenderWorld.h"

namespace mc::test {
namespace {

// Smallest rectangle that covers the quads. The limits start inside out so that the first quad
// replaces them all; an empty list would leave them so and give a negative size, so check for
// quads first where there may be none.
Rect Around(const std::vector<OverlayQuad>& quads) {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const OverlayQuad& q : quads) {
    x0 = std::min(x0, q.rect.x);
    y0 = std::min(y0, q.rect.y);
    x1 = std::max(x1, q.rect.XMax());
    y1 = std::max(y1, q.rect.YMax());
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

TEST(Overlay, TexturesAndFillsBecomeQuadsInOrder) {
  Overlay overlay;
  overlay.DrawRect({0, 0, 10, 10}, {1, 0, 0, 1});
  overlay.DrawTexture({5, 5, 64, 32}, 7, {1, 1, 1, 0.5f});
  overlay.DrawTextureRegion({0, 0, 8, 8}, 7, {0.5f, 0.0f}, {1.0f, 0.5f});
  // No font is needed as long as no label was drawn.
  std::vector<OverlayQuad> quads = overlay.BuildQuads(nullptr);
  ASSERT_EQ(quads.size(), 3u);
  EXPECT_EQ(quads[0].texture, 0u);
  EXPECT_EQ(quads[0].colour, Vec4(1, 0, 0, 1));
  // The extra parentheses keep the macro from taking the commas inside the braces as argument
  // separators.
  EXPECT_EQ(quads[1].rect, (Rect{5, 5, 64, 32}));
  EXPECT_EQ(quads[1].texture, 7u);
  EXPECT_EQ(quads[2].uv0, Vec2(0.5f, 0.0f));
  overlay.Clear();
  EXPECT_TRUE(overlay.BuildQuads(nullptr).empty());
}

TEST(Overlay, LabelsAreLaidOutInsideTheirRectangle) {
  StrokeFont font;
  struct Case {
    TextAlign align;
    bool middle;
  };
  for (Case c : {Case{TextAlign::Left, false}, Case{TextAlign::Center, true}, Case{TextAlign::Right, false}}) {
    Overlay overlay;
    LabelStyle style;
    style.font_size = 24.0f;
    style.align = c.align;
    style.middle = c.middle;
    style.color = {1, 1, 0, 1};
    const Rect box{100, 50, 200, 30};
    overlay.DrawLabel(box, "12m.", style);
    std::vector<OverlayQuad> quads = overlay.BuildQuads(&font);
    // Stops here on an empty list, for which the rectangle below would mean nothing.
    ASSERT_FALSE(quads.empty());
    Rect ink = Around(quads);
    EXPECT_GE(ink.x, box.x);
    EXPECT_LE(ink.XMax(), box.XMax());
    EXPECT_GE(ink.y, box.y);
    EXPECT_LE(ink.YMax(), box.YMax());
    float width = font.TextWidth("12m.", 24.0f);
    // The box runs from x = 100 to 300. Left-aligned text starts at 100, right-aligned text at 300
    // less its width, and centred text at 200 less half its width. The check allows 2 px, since
    // the ink is measured from the quads while the width comes from the font.
    float expected_x = c.align == TextAlign::Left    ? box.x
                       : c.align == TextAlign::Right ? box.XMax() - width
                                                     : box.Center().x - width * 0.5f;
    EXPECT_NEAR(ink.x, expected_x, 2.0f);
    for (const OverlayQuad& q : quads) EXPECT_EQ(q.colour, Vec4(1, 1, 0, 1));
  }
}

TEST(Overlay, LongerTextIsWiderAndLinesStack) {
  StrokeFont font;
  EXPECT_GT(font.TextWidth("10000m.", 16), font.TextWidth("1m.", 16));
  // Width grows in proportion to the font size, so twice the size is twice the width.
  EXPECT_NEAR(font.TextWidth("ab", 32), 2.0f * font.TextWidth("ab", 16), 1e-3f);
  Overlay overlay;
  overlay.DrawLabel({0, 0, 300, 100}, "one\ntwo", {});
  Rect ink = Around(overlay.BuildQuads(&font));
  // More ink than one line's height shows that the newline moved the second word down and didn't
  // just get skipped.
  EXPECT_GT(ink.height, 16.0f);  // two lines of 16 px
  EXPECT_LE(ink.height, 32.0f);
  // Characters the stroke font lacks still take room.
  EXPECT_GT(font.TextWidth("\xc3\xa9t\xc3\xa9", 16), 0.0f);
}

TEST(Overlay, NextCodePointDecodesUtf8AndFlagsBrokenBytes) {
  // One sequence of each UTF-8 length, from one to four bytes, then 0xFF, which can't occur in
  // valid UTF-8.
  std::string text = "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\xff";
  std::size_t pos = 0;
  // NextCodePoint() moves pos forward itself, so the loop ends only if it also steps over a broken
  // byte. That byte comes out as U+FFFD, the replacement character.
  std::vector<unsigned int> cps;
  while (pos < text.size()) cps.push_back(NextCodePoint(text, pos));
  EXPECT_EQ(cps, (std::vector<unsigned int>{'a', 0xE9, 0x20AC, 0x1F600, 0xFFFD}));
}

// Counts its calls, so a test can tell a component that was not asked to draw from one whose
// drawing was lost later.
class AimMarker : public GuiComponent {
 public:
  void OnGui(Overlay& overlay) override {
    ++calls;
    overlay.DrawRect({10, 10, 4, 4}, Vec4(1));
    overlay.DrawLabel({20, 10, 200, 30}, "7m.", {});
  }
  int calls = 0;
};

TEST(Overlay, GuiComponentsDrawOnceAFrameWhileEnabled) {
  RenderWorld world;
  AimMarker& marker = world.Create("Marker").AddComponent<AimMarker>();
  world.Step();
  EXPECT_EQ(marker.calls, 1);
  EXPECT_GT(world.render.LastFrame().overlay_quads, 1);  // the rectangle and the label's strokes
  // The system's count and the device's must agree, so each quad built was also handed over.
  EXPECT_EQ(world.device->LastFrame().overlay_quads, world.render.LastFrame().overlay_quads);
  marker.SetEnabled(false);
  world.Step();
  EXPECT_EQ(marker.calls, 1);
  EXPECT_EQ(world.render.LastFrame().overlay_quads, 0);  // the overlay is for one frame only
  marker.SetEnabled(true);
  world.Step();
  EXPECT_EQ(marker.calls, 2);
  // The component itself stays enabled here; only its object is switched off. Both have to be on
  // for it to draw.
  marker.Owner().SetActive(false);  // an inactive object's overlay is off too
  world.Step();
  EXPECT_EQ(marker.calls, 2);
  marker.Owner().SetActive(true);
  world.Step();
  EXPECT_EQ(marker.calls, 3);
}

}  // namespace
}  // namespace mc::test
