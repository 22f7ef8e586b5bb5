// Image meshes for plain, horizontal, vertical and radial fills, and what reaches the draw data.
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RawImage.h"
#include "tests/platform/ui/UiTestWorld.h"

namespace mc::test {
namespace {

const UiRect kRect{{-100, -50}, {100, 50}};  // 200 × 100 around the pivot

void ExpectBounds(const UiMesh& mesh, Vec2 min, Vec2 max) {
  const UiRect b = mesh.Bounds();
  EXPECT_NEAR(b.min.x, min.x, 1e-3f);
  EXPECT_NEAR(b.min.y, min.y, 1e-3f);
  EXPECT_NEAR(b.max.x, max.x, 1e-3f);
  EXPECT_NEAR(b.max.y, max.y, 1e-3f);
}

// Sum of triangle areas: catches overlapping or missing triangles that bounds alone would not.
float Area(const UiMesh& mesh) {
  float area = 0.0f;
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const Vec2 a = mesh.positions[mesh.indices[i]], b = mesh.positions[mesh.indices[i + 1]],
               c = mesh.positions[mesh.indices[i + 2]];
    area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return area;
}

struct FillCase {
  Image::FillMethod method;
  int origin;
  bool clockwise;
  float amount;
  Vec2 min, max;  // expected vertex bounds in kRect's space
};

class ImageFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(ImageFill, CoversTheExpectedPartOfTheRect) {
  const FillCase& c = GetParam();
  HeadlessWorld world;
  Image& image = world.Create().AddComponent<Image>();
  image.SetType(Image::Type::Filled);
  image.SetFillMethod(c.method);
  image.SetFillOrigin(c.origin);
  image.SetFillClockwise(c.clockwise);
  image.SetFillAmount(c.amount);
  const UiMesh mesh = image.BuildMesh(kRect);
  ExpectBounds(mesh, c.min, c.max);
  EXPECT_NEAR(Area(mesh), 200.0f * 100.0f * c.amount, 1.0f);
}

using M = Image::FillMethod;
INSTANTIATE_TEST_SUITE_P(
    Ui, ImageFill,
    ::testing::Values(
        FillCase{M::Horizontal, 0, true, 0.3f, {-100, -50}, {-40, 50}},
        FillCase{M::Horizontal, 1, true, 0.3f, {40, -50}, {100, 50}},
        FillCase{M::Vertical, 0, true, 0.25f, {-100, -50}, {100, -25}},
        FillCase{M::Vertical, 1, true, 0.25f, {-100, 25}, {100, 50}},
        // A quarter from the bottom, clockwise on screen: the bottom-left quadrant.
        FillCase{M::Radial360, 0, true, 0.25f, {-100, -50}, {0, 0}},
        FillCase{M::Radial360, 0, false, 0.25f, {0, -50}, {100, 0}},
        FillCase{M::Radial360, 2, true, 0.25f, {0, 0}, {100, 50}},
        FillCase{M::Radial360, 1, true, 0.25f, {0, -50}, {100, 0}},
        // An eighth from the top ends in the top-right corner; half from the left is the top half.
        FillCase{M::Radial360, 2, true, 0.125f, {0, 0}, {100, 50}},
        FillCase{M::Radial360, 3, true, 0.5f, {-100, 0}, {100, 50}},
        FillCase{M::Radial360, 0, true, 0.75f, {-100, -50}, {100, 50}}));

TEST(ImageFillEdges, ZeroFillDrawsNothingAndFullFillIsTheWholeRect) {
  HeadlessWorld world;
  Image& image = world.Create().AddComponent<Image>();
  image.SetType(Image::Type::Filled);
  image.SetFillMethod(Image::FillMethod::Radial360);
  image.SetFillAmount(0.0f);
  EXPECT_TRUE(image.BuildMesh(kRect).Empty());
  image.SetFillAmount(1.5f);  // clamped
  EXPECT_EQ(image.FillAmount(), 1.0f);
  EXPECT_NEAR(Area(image.BuildMesh(kRect)), 20000.0f, 1e-2f);
}

class ImageDrawData : public ::testing::Test {
 protected:
  ImageDrawData() { ui.ui.SetBuildDrawDataWithoutDevice(true); }

  // Vertex bounds of everything drawn, in screen pixels.
  UiRect DrawnBounds() const {
    const ImDrawData& data = ui.ui.DrawData();
    UiRect b{Vec2(1e9f), Vec2(-1e9f)};
    for (int l = 0; l < data.CmdListsCount; ++l)
      for (const ImDrawVert& v : data.CmdLists[l]->VtxBuffer) {
        b.min = glm::min(b.min, Vec2(v.pos.x, v.pos.y));
        b.max = glm::max(b.max, Vec2(v.pos.x, v.pos.y));
      }
    return b;
  }

  UiTestWorld ui;
};

TEST_F(ImageDrawData, QuarterRadialFillReachesTheScreenAsTheBottomLeftQuadrant) {
  GameObject& o = ui.Rect("Dial", {100, 100}, {200, 100});
  Image& image = o.AddComponent<Image>();
  image.SetType(Image::Type::Filled);
  image.SetFillMethod(Image::FillMethod::Radial360);
  image.SetFillAmount(0.25f);
  image.SetColor({1, 0, 0, 1});
  ui.world.Step();
  const UiRect b = DrawnBounds();
  // Rect x 100..300, y 100..200 (y up): the quadrant is x 100..200, y 100..150, screen y 570..620.
  EXPECT_NEAR(b.min.x, 100, 1e-3f);
  EXPECT_NEAR(b.max.x, 200, 1e-3f);
  EXPECT_NEAR(b.min.y, 570, 1e-3f);
  EXPECT_NEAR(b.max.y, 620, 1e-3f);
  ASSERT_GT(ui.ui.DrawData().TotalVtxCount, 0);
  EXPECT_EQ(ui.ui.DrawData().CmdLists[0]->VtxBuffer[0].col, IM_COL32(255, 0, 0, 255));
  EXPECT_EQ(ui.ui.DrawData().DisplaySize.x, 1280.0f);
}

TEST_F(ImageDrawData, GroupAlphaFadesAndSpritesUseTheirTextureAndUv) {
  GameObject& panel = ui.Rect("Panel", {0, 0}, {1280, 720});
  panel.AddComponent<CanvasGroup>().SetAlpha(0.5f);
  GameObject& o = ui.Rect("Icon", {100, 100}, {100, 100}, &panel.GetTransform());
  Image& image = o.AddComponent<Image>();
  image.SetSprite(Sprite{7, UiRect{{0.5f, 0.0f}, {1.0f, 0.5f}}});
  ui.world.Step();
  const ImDrawList& list = *ui.ui.DrawData().CmdLists[0];
  ASSERT_EQ(list.VtxBuffer.Size, 4);
  EXPECT_EQ(list.VtxBuffer[0].col >> IM_COL32_A_SHIFT, 128u);
  // The first vertex is the rect's bottom-left corner: the sprite's left, bottom texel row.
  EXPECT_FLOAT_EQ(list.VtxBuffer[0].uv.x, 0.5f);
  EXPECT_FLOAT_EQ(list.VtxBuffer[0].uv.y, 0.5f);
  bool sprite_command = false;
  for (const ImDrawCmd& cmd : list.CmdBuffer)
    sprite_command = sprite_command || (cmd.TextureId == reinterpret_cast<ImTextureID>(std::uintptr_t{7}) && cmd.ElemCount == 6);
  EXPECT_TRUE(sprite_command);

  // Hidden by the group's alpha: nothing is drawn, but it still takes touches.
  panel.GetComponent<CanvasGroup>()->SetAlpha(0.0f);
  ui.world.Step();
  EXPECT_EQ(ui.ui.DrawData().TotalVtxCount, 0);
  EXPECT_EQ(ui.ui.Raycast(UiTestWorld::Screen({150, 150})), &image);
}

TEST_F(ImageDrawData, RawImageShowsItsTextureThroughItsUvRect) {
  GameObject& o = ui.Rect("Minimap", {0, 0}, {256, 256});
  RawImage& raw = o.AddComponent<RawImage>();
  raw.SetTexture(3);
  raw.SetUvRect(UiRect{{0, 1}, {1, 0}});  // bottom row first
  ui.world.Step();
  const ImDrawList& list = *ui.ui.DrawData().CmdLists[0];
  ASSERT_EQ(list.VtxBuffer.Size, 4);
  EXPECT_FLOAT_EQ(list.VtxBuffer[0].uv.y, 0.0f);  // bottom-left corner shows texture row 0
  EXPECT_EQ(list.CmdBuffer.back().TextureId, reinterpret_cast<ImTextureID>(std::uintptr_t{3}));
}

}  // namespace
}  // namespace mc::test
