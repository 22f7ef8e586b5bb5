// Tests of the navigation mesh: baking from sources, areas and costs, nearest point, paths and rays.
#include "platform/nav/NavMeshSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "tests/platform/nav/NavTestWorld.h"

namespace mc::test {
namespace {

// True when the segment a-b passes through the block's footprint (2D, slab test).
bool SegmentCrossesBlock(const Vec3& a, const Vec3& b) {
  // t0 and t1 bound the part of the segment that lies inside the slabs tested so far, as fractions
  // of the way from a to b. From (-15, 0) to (15, 0) the x slab leaves 1/3 to 2/3, and z sets no
  // limit, so the segment crosses.
  float t0 = 0.0f, t1 = 1.0f;
  const float from[2] = {a.x, a.z}, delta[2] = {b.x - a.x, b.z - a.z};
  for (int axis = 0; axis < 2; ++axis) {
    // A segment parallel to this slab would divide by almost zero. It is either outside the slab
    // for its whole length or not limited by it; running exactly along the edge counts as outside.
    if (std::abs(delta[axis]) < 1e-6f) {
      if (std::abs(from[axis]) >= 5.0f) return false;
      continue;
    }
    float ta = (-5.0f - from[axis]) / delta[axis], tb = (5.0f - from[axis]) / delta[axis];
    // When the segment runs towards smaller values it meets the far side first, so the two are put
    // in order.
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    // An empty interval means that the segment leaves one slab before it enters the other.
    if (t0 > t1) return false;
  }
  return true;
}

class NavMeshBlockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.AddGround();
    t.AddBlock();
  }
  NavTestWorld t;
};

TEST_F(NavMeshBlockTest, BakesTiledMeshAndLogsTheBake) {
  ASSERT_TRUE(t.nav.Bake());
  const NavBakeStats& stats = t.nav.LastBake();
  EXPECT_EQ(stats.tiles, 4);  // 40 m in 20 m tiles
  EXPECT_GT(stats.polys, 4);
  // The block is a source as well, although it is not walkable: it has to be baked to cut its
  // hole.
  EXPECT_EQ(stats.sources, 2);
  const std::string tail = " ms (4 tiles, " + std::to_string(stats.polys) + " polys)";
  bool found = false;
  // The bake time varies, so only the text before and after it is compared. The size check comes
  // first because the unsigned subtraction would wrap on a text shorter than the tail.
  for (const LogRecord& r : t.world.log.Records())
    found |= r.text.rfind("NavMesh baked in ", 0) == 0 && r.text.size() > tail.size() &&
             r.text.compare(r.text.size() - tail.size(), tail.size(), tail) == 0;
  EXPECT_TRUE(found);
}

TEST_F(NavMeshBlockTest, PathGoesAroundTheObstacleAcrossTiles) {
  const Vec3 from(-15, 0, 0), to(15, 0, 0);
  NavMeshPath path = t.nav.CalculatePath(from, to);
  ASSERT_EQ(path.status, NavPathStatus::Complete);
  // Start and end alone would be a straight line, so a detour needs at least one corner between
  // them.
  ASSERT_GE(path.corners.size(), 3u);
  EXPECT_LT(Distance(path.corners.front(), from), 0.3f);
  EXPECT_LT(Distance(path.corners.back(), to), 0.3f);
  for (size_t i = 1; i < path.corners.size(); ++i)
    EXPECT_FALSE(SegmentCrossesBlock(path.corners[i - 1], path.corners[i])) << "segment " << i;
  for (const Vec3& c : path.corners) {
    EXPECT_FALSE(InsideBlock(c, 0.3f)) << c.x << "," << c.z;  // kept an agent radius off the walls
    EXPECT_NEAR(c.y, 0.0f, 0.25f);
  }
  // 30 m would be straight through. Two turns about half a metre off the block give close to 33 m,
  // and the upper bound rules out needless wandering.
  EXPECT_GT(path.Length(), 31.0f);
  EXPECT_LT(path.Length(), 36.0f);
}

TEST_F(NavMeshBlockTest, PathEndsThatMissTheMeshOrCannotBeReached) {
  // Off the mesh altogether.
  EXPECT_EQ(t.nav.CalculatePath({-15, 0, 0}, {60, 0, 0}).status, NavPathStatus::Invalid);
  EXPECT_EQ(t.nav.CalculatePath({-15, 30, 0}, {15, 0, 0}).status, NavPathStatus::Invalid);
  // A raised platform is its own island: the path stops at the foot of it.
  t.AddBox("Platform", {14, 1.5f, 14}, {4, 3, 4});
  // The queries above have already baked a mesh without the platform, so it has to be baked again.
  t.nav.Bake();
  NavMeshPath path = t.nav.CalculatePath({-15, 0, -15}, {14, 3, 14});
  ASSERT_EQ(path.status, NavPathStatus::Partial);
  const Vec3 end = path.corners.back();
  EXPECT_NEAR(end.y, 0.0f, 0.25f);
  EXPECT_LT(std::max(std::abs(end.x - 14), std::abs(end.z - 14)), 3.0f);
}

struct SampleCase {
  const char* name;
  Vec3 point;
  float max_distance;
  std::optional<Vec3> expected;  // where the hit lands (approximately)
};

TEST_F(NavMeshBlockTest, SamplePositionSnapsIntoTheWalkableArea) {
  // The point (2, 1, 0) is 3 m inside the block's nearest side and the mesh starts about half a
  // metre beyond that. A reach of 10 therefore lands near x = 5.5, and a reach of 2 finds nothing.
  const SampleCase cases[] = {
      {"inside the obstacle snaps to its nearest side", {2, 1, 0}, 10, Vec3(5.5f, 0, 0)},
      {"above the ground snaps down", {10, 3, 10}, 5, Vec3(10, 0, 10)},
      {"beyond the ground's edge snaps to the edge", {25, 0, 3}, 10, Vec3(19.5f, 0, 3)},
      {"too far above", {10, 30, 10}, 5, std::nullopt},
      {"obstacle side out of reach", {2, 1, 0}, 2, std::nullopt},
      {"no distance", {10, 0, 10}, 0, std::nullopt},
  };
  for (const SampleCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<NavMeshHit> hit = t.nav.SamplePosition(c.point, c.max_distance, t.nav.AreaMask("Walkable"));
    ASSERT_EQ(hit.has_value(), c.expected.has_value());
    if (!hit) continue;
    EXPECT_NEAR(hit->position.x, c.expected->x, 0.35f);
    EXPECT_NEAR(hit->position.y, c.expected->y, 0.25f);
    EXPECT_NEAR(hit->position.z, c.expected->z, 0.35f);
    // The distance is measured in space and not along the ground: from (10, 3, 10) down to the
    // floor it is about 3.
    EXPECT_NEAR(hit->distance, Distance(c.point, hit->position), 1e-4f);
    EXPECT_LE(hit->distance, c.max_distance);
    EXPECT_EQ(hit->area, 0);
  }
}

TEST_F(NavMeshBlockTest, RaycastStopsAtTheObstacleEdge) {
  NavMeshRayHit blocked = t.nav.Raycast({-15, 0, 0}, {15, 0, 0});
  EXPECT_TRUE(blocked.started_on_mesh);
  EXPECT_TRUE(blocked.blocked);
  EXPECT_NEAR(blocked.position.x, -5.5f, 0.35f);
  EXPECT_NEAR(blocked.position.z, 0.0f, 0.05f);
  EXPECT_NEAR(blocked.distance, 9.5f, 0.35f);
  EXPECT_LT(blocked.normal.x, -0.9f);  // the edge faces back along the ray

  NavMeshRayHit clear = t.nav.Raycast({-15, 0, -12}, {15, 0, -12});
  EXPECT_FALSE(clear.blocked);
  EXPECT_LT(Distance(clear.position, Vec3(15, 0, -12)), 0.25f);
  // An unblocked ray reports its full length and ends at its target.
  EXPECT_NEAR(clear.distance, 30.0f, 0.05f);

  NavMeshRayHit off = t.nav.Raycast({0, 1, 0}, {15, 0, 0});  // starts inside the obstacle
  EXPECT_FALSE(off.started_on_mesh);
  // A ray that starts off the mesh also counts as blocked, so a caller that looks only at that
  // flag does not take it for a clear way.
  EXPECT_TRUE(off.blocked);
}

TEST_F(NavMeshBlockTest, FirstQueryBakesOnceAndSceneLoadsBakeTheirOwnGeometry) {
  EXPECT_FALSE(t.nav.IsBaked());
  EXPECT_TRUE(t.nav.SamplePosition({10, 0, 10}, 1));
  EXPECT_TRUE(t.nav.SamplePosition({-10, 0, 10}, 1));
  // The first query baked the mesh on demand and the second one reused it.
  EXPECT_EQ(t.world.log.Count("NavMesh baked in"), 1);

  Engine& engine = t.world.engine;
  engine.RegisterScene(1, "Yard", [](Scene& scene) {
    GameObject& yard = scene.CreateObject("Yard");
    yard.GetTransform().SetPosition({100, 0, 0});
    yard.AddComponent<NavMeshSource>().SetBox({10, 0.2f, 10});
  });
  engine.RegisterScene(2, "Menu", [](Scene&) {});
  engine.LoadScene(1);
  // Loading a scene bakes by itself; no query has been made since.
  EXPECT_EQ(t.world.log.Count("NavMesh baked in"), 2);
  EXPECT_TRUE(t.nav.SamplePosition({100, 0.1f, 0}, 1));
  EXPECT_FALSE(t.nav.SamplePosition({10, 0, 10}, 1));  // the old scene's ground went with it
  engine.LoadScene(2);
  // An empty scene is baked and logged too. It leaves no mesh behind, so queries fail instead of
  // answering from the previous scene.
  EXPECT_EQ(t.world.log.Count("NavMesh baked in"), 3);
  EXPECT_FALSE(t.nav.HasMesh());
  EXPECT_FALSE(t.nav.SamplePosition({100, 0.1f, 0}, 1));
  EXPECT_EQ(t.nav.CalculatePath({100, 0, 0}, {101, 0, 0}).status, NavPathStatus::Invalid);
}

TEST(NavMeshSourceTest, OnlyActiveEnabledSourcesAreBaked) {
  NavTestWorld t;
  t.AddGround();
  // The source is attached first and switched off afterwards, so its state has to be read when the
  // bake runs.
  t.AddBox("Inactive", {100, 0, 0}, {10, 0.2f, 10}).SetActive(false);
  t.AddBox("Disabled", {-100, 0, 0}, {10, 0.2f, 10}).GetComponent<NavMeshSource>()->SetEnabled(false);
  ASSERT_TRUE(t.nav.Bake());
  EXPECT_EQ(t.nav.LastBake().sources, 1);
  EXPECT_TRUE(t.nav.SamplePosition({0, 0, 0}, 1));
  EXPECT_FALSE(t.nav.SamplePosition({100, 0.1f, 0}, 1));
  EXPECT_FALSE(t.nav.SamplePosition({-100, 0.1f, 0}, 1));
}

TEST(NavMeshSourceTest, TrianglesAreTwoSidedAndSteepOnesAreNotFloor) {
  NavTestWorld t;
  // Local-space quads under a moved, turned and scaled object, wound one way and the other.
  const std::vector<Vec3> quad = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
  struct Case {
    Vec3 position;
    Vec3 euler;
    std::vector<int> indices;
    bool floor;
  } cases[] = {
      {{0, 0, 0}, {0, 30, 0}, {0, 1, 2, 0, 2, 3}, true},
      {{20, 0, 0}, {0, 0, 0}, {0, 2, 1, 0, 3, 2}, true},
      {{40, 0, 0}, {20, 0, 0}, {0, 1, 2, 0, 2, 3}, true},   // 20 degree ramp
      {{60, 0, 0}, {60, 0, 0}, {0, 1, 2, 0, 2, 3}, false},  // 60 degree ramp is a wall
  };
  for (const Case& c : cases) {
    GameObject& o = t.world.Create("Quad");
    o.GetTransform().SetPosition(c.position);
    o.GetTransform().SetEulerAngles(c.euler);
    // The 2 m quad becomes 8 m wide. With centres 20 m apart, a probe of 0.5 m cannot reach a
    // neighbour by mistake.
    o.GetTransform().SetLocalScale({4, 1, 4});
    o.AddComponent<NavMeshSource>().SetMesh(quad, c.indices);
  }
  t.nav.Bake();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position.x);
    // The centre is the object's origin and stays in place when the quad turns, so one probe point
    // suits the flat quads and the ramps.
    EXPECT_EQ(t.nav.SamplePosition(c.position, 0.5f).has_value(), c.floor);
  }
}

// Ground with a "Mud" band across the straight line from (-15, 0, 0) to (15, 0, 0); the band leaves a
// walkable gap for z > 10.
class NavMeshAreaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The area must be defined before the bake, because a source with an unknown area name is
    // baked as Walkable.
    mud = t.nav.DefineArea("Mud", 1.0f);
    t.AddGround();
    GameObject& band = t.world.Create("Mud");
    band.GetTransform().SetPosition({0, 0.05f, -5});
    // Scaled this way and centred at z = -5, the band covers x from -4 to 4 and z from -20 to 10.
    band.GetTransform().SetLocalScale({4, 1, 15});
    auto& source = band.AddComponent<NavMeshSource>();
    source.SetMesh({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}}, {0, 1, 2, 0, 2, 3});
    source.area = "Mud";
  }
  static float MaxZ(const NavMeshPath& path) {
    // A path without corners yields minus infinity and would pass an upper bound, so callers first
    // assert that the path is complete.
    float z = -INFINITY;
    for (const Vec3& c : path.corners) z = std::max(z, c.z);
    return z;
  }
  NavTestWorld t;
  int mud = -1;
};

TEST_F(NavMeshAreaTest, NamesMapToIndicesAndMasks) {
  EXPECT_EQ(t.nav.GetAreaFromName("Walkable"), 0);
  EXPECT_EQ(t.nav.GetAreaFromName("Not Walkable"), 1);
  EXPECT_EQ(t.nav.GetAreaFromName("Jump"), 2);
  EXPECT_EQ(mud, 3);
  EXPECT_EQ(t.nav.AreaMask("Mud"), 1u << 3);
  EXPECT_EQ(t.nav.GetAreaFromName("Lava"), -1);
  // An unknown name gives an empty mask and not a shift by its index of -1.
  EXPECT_EQ(t.nav.AreaMask("Lava"), 0u);
  EXPECT_EQ(t.nav.DefineArea("Mud", 5.0f), 3);  // redefining changes the cost only
  EXPECT_FLOAT_EQ(t.nav.Areas().Cost(3), 5.0f);
  // Fills the table from its current count up to the limit, so that the next new name is the one
  // that does not fit.
  for (int i = t.nav.Areas().Count(); i < NavAreaTable::kMaxAreas; ++i)
    EXPECT_GE(t.nav.DefineArea("Area" + std::to_string(i), 1.0f), 0);
  EXPECT_EQ(t.nav.DefineArea("OneTooMany", 1.0f), -1);
  EXPECT_TRUE(t.world.log.Contains("cannot define area 'OneTooMany'"));
}

TEST_F(NavMeshAreaTest, CostsAndMasksShapeThePath) {
  NavMeshPath cheap = t.nav.CalculatePath({-15, 0, 0}, {15, 0, 0});
  ASSERT_EQ(cheap.status, NavPathStatus::Complete);
  EXPECT_LT(MaxZ(cheap), 1.0f);  // straight through the mud

  // Weighted by 20, the 8 m of mud count as 160 on top of 22 m of ground, while the way round by z
  // = 10 is about 38 m. At cost 1 the straight 30 m win.
  t.nav.SetAreaCost(mud, 20.0f);
  NavMeshPath costly = t.nav.CalculatePath({-15, 0, 0}, {15, 0, 0});
  ASSERT_EQ(costly.status, NavPathStatus::Complete);
  EXPECT_GT(MaxZ(costly), 9.5f);  // round through the gap

  // The cost goes back to 1, so only the mask can send this path round the mud.
  t.nav.SetAreaCost(mud, 1.0f);
  NavMeshPath dry = t.nav.CalculatePath({-15, 0, 0}, {15, 0, 0}, t.nav.AreaMask("Walkable"));
  ASSERT_EQ(dry.status, NavPathStatus::Complete);
  EXPECT_GT(MaxZ(dry), 9.5f);

  // The mask leaves out the ground right under the point. The nearest mud is the band's edge at x
  // = -4, 11 m away and within the reach of 15.
  std::optional<NavMeshHit> onMud = t.nav.SamplePosition({-15, 0, 0}, 15, t.nav.AreaMask("Mud"));
  ASSERT_TRUE(onMud);
  EXPECT_EQ(onMud->area, mud);
  EXPECT_NEAR(onMud->position.x, -4.0f, 0.35f);
}

TEST(NavMeshSourceTest, UnknownAreaIsBakedAsWalkableWithAWarning) {
  NavTestWorld t;
  t.AddBox("Ground", {0, -0.1f, 0}, {10, 0.2f, 10}, true, "Lava");
  t.nav.Bake();
  EXPECT_TRUE(t.world.log.Contains("NavMeshSource on 'Ground': unknown area 'Lava', baked as Walkable"));
  std::optional<NavMeshHit> hit = t.nav.SamplePosition({0, 0, 0}, 1);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->area, 0);
}

TEST(NavMeshSourceTest, NoSourcesBakeNothingAndQueriesFail) {
  NavTestWorld t;
  // Baking nothing returns false but still writes the usual log line, with zero tiles.
  EXPECT_FALSE(t.nav.Bake());
  EXPECT_TRUE(t.world.log.Contains("NavMesh baked in"));
  EXPECT_TRUE(t.world.log.Contains("(0 tiles, 0 polys)"));
  EXPECT_FALSE(t.nav.SamplePosition({0, 0, 0}, 10));
  EXPECT_FALSE(t.nav.Raycast({0, 0, 0}, {1, 0, 0}).started_on_mesh);
}

}  // namespace
}  // namespace mc::test
