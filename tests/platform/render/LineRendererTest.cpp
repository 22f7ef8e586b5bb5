// Line renderers: points in world or local space, widths and colours along the strip, and the strip
// turned to face the camera.
#include "platform/render/LineRenderer.h"

#include "tests/platform/render/RenderWorld.h"

namespace mc::test {
namespace {

class LineRendererTest : public ::testing::Test {
 protected:
  LineRenderer& Make() {
    GameObject& o = world.Create("Line");
    return o.AddComponent<LineRenderer>();
  }
  RenderWorld world;
};

TEST_F(LineRendererTest, LocalPointsFollowTheObjectWorldPointsDoNot) {
  LineRenderer& line = Make();
  GameObject& parent = world.Create("Parent");
  parent.GetTransform().SetPosition({10, 0, 0});
  parent.GetTransform().SetRotation(Euler(0, 90, 0));
  line.GetTransform().SetParent(&parent.GetTransform(), false);
  line.GetTransform().SetLocalScale(Vec3(2.0f));
  line.SetPositions({{0, 0, 0}, {0, 0, 1}, {1, 2, 0}});

  std::vector<Vec3> world_points = line.WorldPositions();
  ASSERT_EQ(world_points.size(), 3u);
  EXPECT_EQ(world_points[1], Vec3(0, 0, 1));

  line.SetUseWorldSpace(false);
  world_points = line.WorldPositions();
  // Turned a quarter about Y (+Z becomes +X), doubled, moved 10 along X.
  const Vec3 expected[] = {{10, 0, 0}, {12, 0, 0}, {10, 4, -2}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(world_points[i].x, expected[i].x, 1e-4f) << i;
    EXPECT_NEAR(world_points[i].y, expected[i].y, 1e-4f) << i;
    EXPECT_NEAR(world_points[i].z, expected[i].z, 1e-4f) << i;
  }
  Bounds b = line.WorldBounds();
  EXPECT_NEAR(b.Max().x, 12.0f + 0.05f, 1e-4f);
}

TEST_F(LineRendererTest, PositionCountGrowsWithZeroPointsAndOutOfRangeWritesAreLogged) {
  LineRenderer& line = Make();
  line.SetPositionCount(2);
  line.SetPosition(1, {1, 2, 3});
  line.SetPositionCount(4);
  EXPECT_EQ(line.GetPosition(1), Vec3(1, 2, 3));
  EXPECT_EQ(line.GetPosition(3), Vec3(0));
  line.SetPosition(4, {9, 9, 9});
  EXPECT_TRUE(world.log.Contains("point 4 is out of range (4 points)"));
  line.SetPositionCount(0);
  EXPECT_EQ(line.PositionCount(), 0);
  EXPECT_EQ(line.GetPosition(0), Vec3(0));
}

TEST_F(LineRendererTest, StripFacesTheEyeWithWidthsAndColoursAlongIt) {
  LineRenderer& line = Make();
  line.SetPositions({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}});
  line.SetStartWidth(2.0f);
  line.SetEndWidth(0.0f);
  line.SetStartColor({1, 0, 0, 1});
  line.SetEndColor({0, 0, 1, 1});
  DynamicMesh strip;
  line.AppendGeometry(strip, RibbonView{{5, 10, 0}, {0, -1, 0}, false});  // eye straight above
  ASSERT_EQ(strip.vertices.size(), 6u);
  EXPECT_EQ(strip.indices.size(), 12u);
  // Seen from above the strip lies flat: its edges are apart along Z only.
  const DynamicVertex& a = strip.vertices[0];
  const DynamicVertex& b = strip.vertices[1];
  EXPECT_NEAR(Distance(a.position, b.position), 2.0f, 1e-4f);
  EXPECT_NEAR(a.position.y, 0.0f, 1e-4f);
  EXPECT_NEAR(std::fabs(a.position.z - b.position.z), 2.0f, 1e-4f);
  EXPECT_NEAR(Distance(strip.vertices[2].position, strip.vertices[3].position), 1.0f, 1e-3f);
  EXPECT_EQ(strip.vertices[4].position, strip.vertices[5].position);
  EXPECT_EQ(a.colour, Vec4(1, 0, 0, 1));
  EXPECT_EQ(strip.vertices[2].colour, Vec4(0.5f, 0, 0.5f, 1));
  // U runs along the length: "_Progress" cuts the line at a fraction of it.
  EXPECT_FLOAT_EQ(strip.vertices[2].uv.x, 0.5f);
  EXPECT_FLOAT_EQ(strip.vertices[5].uv.x, 1.0f);
}

TEST_F(LineRendererTest, LoopClosesTheStripAndOnePointDrawsNothing) {
  LineRenderer& line = Make();
  line.SetPositions({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}});
  line.SetLoop(true);
  DynamicMesh strip;
  line.AppendGeometry(strip, RibbonView{{0, 10, 0}, {0, -1, 0}, true});
  EXPECT_EQ(strip.vertices.size(), 8u);
  EXPECT_EQ(strip.indices.size(), 18u);
  strip.Clear();
  line.SetPositions({{0, 0, 0}});
  line.AppendGeometry(strip, RibbonView{});
  EXPECT_TRUE(strip.vertices.empty());
}

}  // namespace
}  // namespace mc::test
