// Texts: rich-text links and their clicks, alignment and wrapping with the DejaVu fonts, font loading.
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "tests/platform/ui/UiTestWorld.h"

namespace mc::test {
namespace {

TEST(RichText, LinkTagsBecomePlainTextWithRanges) {
  RichText r = ParseRichText("Read the <link=\"terms\">terms</link> and <link='privacy'>privacy policy</link>.");
  EXPECT_EQ(r.plain, "Read the terms and privacy policy.");
  ASSERT_EQ(r.links.size(), 2u);
  EXPECT_EQ(r.links[0].id, "terms");
  EXPECT_EQ(r.plain.substr(r.links[0].begin, r.links[0].end - r.links[0].begin), "terms");
  EXPECT_EQ(r.links[1].id, "privacy");
  EXPECT_EQ(r.plain.substr(r.links[1].begin, r.links[1].end - r.links[1].begin), "privacy policy");

  // Unquoted ids, unclosed links and other tags.
  r = ParseRichText("<b>x</b> <link=a>tail");
  EXPECT_EQ(r.plain, "<b>x</b> tail");
  ASSERT_EQ(r.links.size(), 1u);
  EXPECT_EQ(r.links[0].id, "a");
  EXPECT_EQ(r.links[0].end, r.plain.size());
  EXPECT_EQ(ParseRichText("a <link=\"b\" c").plain, "a <link=\"b\" c");
}

class UiText : public ::testing::Test {
 protected:
  Text& MakeText(const std::string& content, Vec2 pos, Vec2 size) {
    GameObject& o = ui.Rect("Text", pos, size);
    Text& t = o.AddComponent<Text>();
    t.SetText(content);
    t.SetFontSize(20);
    return t;
  }

  std::vector<std::string> links;  // written by link handlers until the world goes
  int button_clicks = 0;
  UiTestWorld ui;
};

TEST_F(UiText, PressAndReleaseOnALinkRaisesItsId) {
  Text& text = MakeText("See <link=\"terms\">terms</link> or <link=\"privacy\">privacy</link>", {100, 100}, {600, 40});
  text.OnLinkClicked.Add([this](const std::string& id) { links.push_back(id); });
  ui.world.Step();
  ASSERT_EQ(text.LinkBoxes().size(), 2u);
  const UiRect terms = text.LinkBoxes()[0].rect;
  const UiRect privacy = text.LinkBoxes()[1].rect;
  EXPECT_LT(terms.max.x, privacy.min.x);

  // Centres of the boxes, from local space to canvas space (the rect's bottom-left is at 100,100).
  const Vec2 terms_at = Vec2(100, 100) + terms.Center();
  const Vec2 privacy_at = Vec2(100, 100) + privacy.Center();
  ui.Tap(terms_at);
  ui.Tap(privacy_at);
  ui.Tap({105, 120});  // "See": no link
  // Pressed on one link, released on the other: nothing.
  ui.Pointer(0, PointerPhase::Down, terms_at);
  ui.Pointer(0, PointerPhase::Up, privacy_at);
  ui.world.Step();
  EXPECT_EQ(links, (std::vector<std::string>{"terms", "privacy"}));
}

TEST_F(UiText, TextWithoutLinksInsideAButtonLetsTheClickThrough) {
  GameObject& b = ui.Rect("Play", {100, 100}, {200, 60});
  b.AddComponent<Image>();
  b.AddComponent<Button>().OnClick.Add([this] { ++button_clicks; });
  GameObject& label = ui.world.engine.CreateObject("Label", &b.GetTransform());
  label.AddComponent<RectTransform>().Stretch();
  label.AddComponent<Text>().SetText("PLAY");
  ui.Tap({150, 130});
  EXPECT_EQ(button_clicks, 1);
}

TEST_F(UiText, AlignmentAndWrappingPlaceLinesInTheRect) {
  Text& text = MakeText("one two three four five six seven", {0, 0}, {150, 200});
  text.SetAlignment(TextAnchor::LowerRight);
  ui.world.Step();
  const auto& lines = text.Lines();
  ASSERT_GE(lines.size(), 2u);
  for (const Text::Line& line : lines) {
    EXPECT_LE(line.width, 150.0f + 1e-3f);
    EXPECT_NEAR(line.position.x + line.width, 150.0f, 1e-3f);  // right aligned
    EXPECT_NE(text.PlainText()[line.begin], ' ');              // wrapped lines start at a word
  }
  EXPECT_NEAR(lines.back().position.y + 20.0f, 200.0f, 1e-3f);  // last line on the bottom edge

  text.SetWrap(false);
  text.SetText("first\nsecond");
  text.SetAlignment(TextAnchor::MiddleCenter);
  ui.world.Step();
  ASSERT_EQ(text.Lines().size(), 2u);
  EXPECT_NEAR(text.Lines()[0].position.y, 80.0f, 1e-3f);  // two 20-unit lines centred in 200
  EXPECT_NEAR(text.Lines()[1].position.x * 2 + text.Lines()[1].width, 150.0f, 1e-3f);
  // Bold glyphs are wider.
  const float regular = text.Lines()[1].width;
  text.SetBold(true);
  ui.world.Step();
  EXPECT_GT(text.Lines()[1].width, regular);
}

TEST_F(UiText, GlyphsOfTheTextReachTheDrawData) {
  ui.ui.SetBuildDrawDataWithoutDevice(true);
  MakeText("Coins 100", {100, 600}, {300, 40});
  ui.world.Step();
  const ImDrawData& data = ui.ui.DrawData();
  ASSERT_EQ(data.CmdListsCount, 1);
  // Nine glyphs but the space, two triangles each, all inside the rect (x 100..400, screen y 80..120).
  EXPECT_EQ(data.TotalIdxCount, 8 * 6);
  for (const ImDrawVert& v : data.CmdLists[0]->VtxBuffer) {
    EXPECT_GE(v.pos.x, 100.0f);
    EXPECT_LE(v.pos.x, 400.0f);
    EXPECT_GE(v.pos.y, 80.0f);
    EXPECT_LE(v.pos.y, 120.0f);
  }
}

TEST(UiFontAtlas, BuildsHeadlessFromTheDejaVuFilesAndFallsBackWhenMissing) {
  HeadlessWorld world;
  UiFonts fonts(world.engine.GetLog());
  fonts.EnsureBuilt();
  EXPECT_TRUE(fonts.LoadedRegular());
  EXPECT_TRUE(fonts.LoadedBold());
  EXPECT_NE(fonts.Font(false), fonts.Font(true));
  EXPECT_GT(fonts.Atlas().TexWidth, 0);

  UiFonts missing(world.engine.GetLog());
  missing.SetPaths("/nonexistent/Regular.ttf", "/nonexistent/Bold.ttf");
  missing.EnsureBuilt();
  EXPECT_FALSE(missing.LoadedRegular());
  ASSERT_NE(missing.Font(false), nullptr);
  EXPECT_TRUE(world.log.Contains("cannot read font /nonexistent/Regular.ttf"));
}

}  // namespace
}  // namespace mc::test
