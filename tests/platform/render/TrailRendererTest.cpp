// Trail renderers: points kept as the object moves, dropped after their time, cleared on demand.
#include "platform/render/TrailRenderer.h"

#include "tests/platform/render/RenderWorld.h"

namespace mc::test {
namespace {

class TrailRendererTest : public ::testing::Test {
 protected:
  TrailRenderer& Make() {
    GameObject& o = world.Create("Bullet");
    TrailRenderer& t = o.AddComponent<TrailRenderer>();
    t.SetTime(0.45f);
    t.SetMinVertexDistance(0.5f);
    return t;
  }
  // Moves the object by step along X each frame.
  void Fly(TrailRenderer& t, int frames, float step) {
    for (int i = 0; i < frames; ++i) {
      t.GetTransform().Translate({step, 0, 0}, Space::World);
      world.Step();
    }
  }
  RenderWorld world{0.1f};
};

TEST_F(TrailRendererTest, KeepsPointsAtTheMinimumDistanceAndDropsOldOnes) {
  TrailRenderer& t = Make();
  Fly(t, 3, 1.0f);
  EXPECT_EQ(t.PositionCount(), 3);
  EXPECT_EQ(t.GetPosition(0), Vec3(1, 0, 0));
  Fly(t, 4, 0.2f);  // short moves: one point every three frames at most
  // At 0.7 s the points from before 0.25 s are gone.
  ASSERT_EQ(t.PositionCount(), 2);
  EXPECT_NEAR(t.GetPosition(0).x, 3.0f, 1e-4f);
  EXPECT_NEAR(t.GetPosition(1).x, 3.6f, 1e-4f);
  Fly(t, 10, 0.0f);                 // standing still for a second: everything older than 0.45 s goes
  ASSERT_EQ(t.PositionCount(), 1);  // but where it stands
  EXPECT_NEAR(t.GetPosition(0).x, 3.8f, 1e-4f);
  EXPECT_EQ(t.DrawnPoints().size(), 1u);
}

TEST_F(TrailRendererTest, ClearAndNotEmitting) {
  TrailRenderer& t = Make();
  Fly(t, 3, 1.0f);
  t.Clear();
  EXPECT_EQ(t.PositionCount(), 0);
  t.SetEmitting(false);
  Fly(t, 3, 1.0f);
  EXPECT_EQ(t.PositionCount(), 0);
  EXPECT_TRUE(t.DrawnPoints().empty());
}

TEST_F(TrailRendererTest, OlderPointsAreThinnerAndFainter) {
  TrailRenderer& t = Make();
  t.SetStartWidth(1.0f);
  t.SetEndWidth(0.0f);
  Fly(t, 3, 1.0f);
  DynamicMesh strip;
  t.AppendGeometry(strip, RibbonView{{0, 10, 0}, {0, -1, 0}, false}, world.engine.GetTime().GameTime());
  ASSERT_EQ(strip.vertices.size(), 6u);  // three kept points; the head is the last of them
  float oldest = Distance(strip.vertices[0].position, strip.vertices[1].position);
  float newest = Distance(strip.vertices[4].position, strip.vertices[5].position);
  EXPECT_NEAR(newest, 1.0f, 1e-4f);
  EXPECT_NEAR(oldest, 1.0f - 0.2f / 0.45f, 1e-3f);
  EXPECT_LT(strip.vertices[0].colour.a, strip.vertices[4].colour.a);
}

}  // namespace
}  // namespace mc::test
