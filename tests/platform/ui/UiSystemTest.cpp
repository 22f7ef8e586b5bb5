// The UI system's frame: drawing through a device, the font texture's life on it, and the F3 overlay.
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include "platform/ui/Image.h"
#include "tests/platform/ui/UiTestWorld.h"

namespace mc::test {
namespace {

// Records what the UI asks of a drawing device.
class FakeDevice : public RenderDevice {
 public:
  bool IsNull() const override { return false; }
  TextureId CreateTexture(int width, int height, const std::uint8_t* rgba) override {
    created.push_back({width, height});
    EXPECT_NE(rgba, nullptr);
    return static_cast<TextureId>(40 + created.size());
  }
  void UpdateTexture(TextureId, int, int, const std::uint8_t*) override {}
  void DestroyTexture(TextureId texture) override { destroyed.push_back(texture); }
  Vec2 FramebufferSize() const override { return size; }
  void DrawUi(const ImDrawData& data) override {
    ++draws;
    vertices = data.TotalVtxCount;
    display = Vec2(data.DisplaySize.x, data.DisplaySize.y);
    font_texture_used = false;
    for (int l = 0; l < data.CmdListsCount; ++l)
      for (const ImDrawCmd& cmd : data.CmdLists[l]->CmdBuffer)
        font_texture_used = font_texture_used || cmd.TextureId == reinterpret_cast<ImTextureID>(std::uintptr_t{41});
  }

  std::vector<std::pair<int, int>> created;
  std::vector<TextureId> destroyed;
  Vec2 size{1920, 1080};
  int draws = 0;
  int vertices = 0;
  Vec2 display{0.0f};
  bool font_texture_used = false;
};

TEST(UiSystemDevice, DrawsEachFrameAtTheFramebufferSizeAndFreesTheFontTexture) {
  FakeDevice device;
  UiTestWorld ui;
  GameObject& o = ui.Rect("Bar", {10, 10}, {100, 20});
  o.AddComponent<Image>();
  ui.ui.SetDevice(&device);
  ui.world.Step(2);
  EXPECT_EQ(device.draws, 2);
  ASSERT_EQ(device.created.size(), 1u);  // the font atlas, once
  EXPECT_EQ(device.vertices, 4);
  EXPECT_EQ(device.display, Vec2(1920, 1080));
  EXPECT_TRUE(device.font_texture_used);  // plain colours sample the atlas's white texel
  // Layout uses the device's size too.
  EXPECT_NEAR(o.GetComponent<RectTransform>()->ScreenRect().min.y, 1080 - 30, 1e-3f);
  // The renderer's overlay finds the same glyphs through the current Dear ImGui context.
  ASSERT_NE(ImGui::GetCurrentContext(), nullptr);
  EXPECT_EQ(ImGui::GetIO().Fonts, &ui.ui.Fonts().SharedAtlas());
  EXPECT_EQ(ImGui::GetIO().Fonts->TexID, reinterpret_cast<ImTextureID>(std::uintptr_t{41}));

  ui.ui.SetDevice(nullptr);
  EXPECT_EQ(device.destroyed, (std::vector<TextureId>{41}));
  EXPECT_EQ(ImGui::GetCurrentContext(), nullptr);
  ui.world.Step();
  EXPECT_EQ(device.draws, 2);
}

TEST(UiSystemOverlay, F3TogglesTheStatisticsLineWhichStartsHidden) {
  UiTestWorld ui;
  ui.ui.SetBuildDrawDataWithoutDevice(true);
  ui.world.Step();
  EXPECT_FALSE(ui.ui.Overlay().Visible());
  EXPECT_EQ(ui.ui.DrawData().TotalVtxCount, 0);

  ui.world.engine.Input().SetKey("F3", true);
  ui.world.Step();
  EXPECT_TRUE(ui.ui.Overlay().Visible());
  EXPECT_GT(ui.ui.DrawData().TotalVtxCount, 0);
  const std::string line = ui.ui.Overlay().Line(ui.world.engine);
  EXPECT_NE(line.find("frame 16.7 ms"), std::string::npos) << line;
  EXPECT_NE(line.find("objects " + std::to_string(ui.world.engine.ObjectCount())), std::string::npos) << line;
  EXPECT_NE(line.find("components " + std::to_string(ui.world.engine.ComponentCount())), std::string::npos) << line;

  // Held down it stays; the next press hides it.
  ui.world.Step();
  EXPECT_TRUE(ui.ui.Overlay().Visible());
  ui.world.engine.Input().SetKey("F3", false);
  ui.world.Step();
  ui.world.engine.Input().SetKey("F3", true);
  ui.world.Step();
  EXPECT_FALSE(ui.ui.Overlay().Visible());
}

}  // namespace
}  // namespace mc::test
