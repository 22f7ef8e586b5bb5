// Queries against a small static lane: layer masks, the trigger rule, all-hits order, shape casts, overlaps.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "tests/platform/physics/PhysicsTestKit.h"

namespace mc::test {
namespace {

// Checks rays, shape casts and sphere overlaps against a fixed scene that SetUp builds and steps
// once for each fixture test. The lane's volumes sit on separate layers, so a mask made with Bit
// can single one out or remove it from the way. The Names helpers turn hits or colliders into
// object names that can be compared with an expected list. The huge slab test builds its own world
// instead of using the lane.
constexpr std::uint32_t Bit(int layer) { return 1u << layer; }

// A lane along +z seen from (0, 1, 0): trigger Zone (front 2.5), Wall (4.75), kinematic Ball (7.5), a
// closed mesh Crate (11.5 to 12.5) and a box Scaled by 2 (15). A compound Rig stands off to the side.
class PhysicsQueries : public ::testing::Test {
 protected:
  // Zone is on layer 2, Wall 1, Ball 3, Crate 6 and Scaled 7; the masks and distances in the tests
  // depend on these layers and positions.
  void SetUp() override {
    h.Ground();
    h.Box("Zone", Vec3(0, 1, 3), Vec3(4, 4, 1), 2, true);
    h.Box("Wall", Vec3(0, 1, 5), Vec3(4, 4, 0.5f), 1);
    h.Body(h.Sphere("Ball", Vec3(0, 1, 8), 0.5f, 3), 1.0f, true, true);
    GameObject& crate = h.Object("Crate", Vec3(0, 1, 12), nullptr, 6);
    crate.AddComponent<MeshCollider>(CubeVertices(), CubeIndices());
    GameObject& scaled = h.Box("Scaled", Vec3(0, 1, 16), Vec3(1), 7);
    // Doubling the unit box around z = 16 makes it span 15 to 17, which is where the expected 15
    // comes from.
    scaled.GetTransform().SetLocalScale(Vec3(2));
    GameObject& rig = h.Object("Rig", Vec3(10, 5, 0), nullptr, 4);
    rig_body = &h.Body(rig, 1.0f, true, true);
    // Neither child gets a body of its own, so both volumes belong to the rig's body while keeping
    // separate layers for masking.
    h.Box("RigA", Vec3(10, 5, 0), Vec3(1), 4, false, &rig.GetTransform());
    h.Sphere("RigB", Vec3(10, 5, 2), 0.5f, 5, false, &rig.GetTransform());
    h.Step();
  }
  static std::vector<Vec3> CubeVertices() {
    std::vector<Vec3> v;
    // The three low bits of i choose the sign of x, y and z: i = 5 gives (0.5, -0.5, 0.5).
    // CubeIndices relies on this numbering.
    for (int i = 0; i < 8; ++i) v.push_back(Vec3(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f));
    return v;
  }
  static std::vector<int> CubeIndices() {
    // Two triangles per face, wound counter-clockwise seen from outside, so their normals point
    // outwards. Keep the winding when editing: the ray test expects a hit on the front face with
    // its normal towards the ray.
    return {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4, 2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
  }
  static std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
    std::vector<std::string> out;
    for (const RaycastHit& hit : hits) out.push_back(hit.game_object->Name());
    return out;
  }
  static std::vector<std::string> Names(const std::vector<Collider*>& volumes) {
    std::vector<std::string> out;
    for (Collider* c : volumes) out.push_back(c->Owner().Name());
    return out;
  }

  PhysicsHarness h;
  RigidBody* rig_body = nullptr;
};

TEST_F(PhysicsQueries, RayFirstHitFollowsMaskAndTriggerRule) {
  struct Case {
    const char* name;
    Vec3 origin;
    std::uint32_t mask;
    QueryTriggers triggers;
    float max_distance;
    const char* expected;  // null: no hit
    float distance;
  };
  // Distances run from the origin to the near surface. RigB is centred at z = 2 with radius 0.5,
  // so from z = -5 the ray travels 1.5 + 5 = 6.5.
  const Case cases[] = {
      {"a trigger is hit when triggers collide", Vec3(0, 1, 0), kAllLayers, QueryTriggers::Collide, 100, "Zone", 2.5f},
      {"ignoring triggers reaches the wall", Vec3(0, 1, 0), kAllLayers, QueryTriggers::Ignore, 100, "Wall", 4.75f},
      {"masking the trigger's layer", Vec3(0, 1, 0), ~Bit(2), QueryTriggers::Collide, 100, "Wall", 4.75f},
      {"masking zone and wall reaches the body", Vec3(0, 1, 0), ~(Bit(1) | Bit(2)), QueryTriggers::Collide, 100, "Ball",
       7.5f},
      {"a mesh's front face", Vec3(0, 1, 0), Bit(6), QueryTriggers::Collide, 100, "Crate", 11.5f},
      {"object scale applies to the shape", Vec3(0, 1, 0), Bit(7), QueryTriggers::Collide, 100, "Scaled", 15.0f},
      {"a compound child on its own layer", Vec3(10, 5, -5), Bit(5), QueryTriggers::Collide, 100, "RigB", 6.5f},
      {"the other compound child", Vec3(10, 5, -5), Bit(4), QueryTriggers::Collide, 100, "RigA", 4.5f},
      {"an empty mask hits nothing", Vec3(0, 1, 0), 0u, QueryTriggers::Collide, 100, nullptr, 0},
      {"too short to reach", Vec3(0, 1, 0), kAllLayers, QueryTriggers::Collide, 2.0f, nullptr, 0},
      {"starting inside a volume does not hit it", Vec3(0, 1, 5), Bit(1), QueryTriggers::Collide, 100, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    const bool found = h.physics.Raycast(c.origin, Vec3(0, 0, 1), hit, c.max_distance, c.mask, c.triggers);
    ASSERT_EQ(found, c.expected != nullptr);
    // After an expected miss there is no hit to inspect, and expected is null.
    if (!found) continue;
    EXPECT_EQ(hit.game_object->Name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 0.01f);
    // The rays run along +z, so the point is the origin's z plus the distance, and each surface
    // met head-on has a normal of -z.
    EXPECT_NEAR(hit.point.z, c.origin.z + c.distance, 0.01f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 0.01f);
    EXPECT_EQ(&hit.collider->Owner(), hit.game_object);
  }
}

TEST_F(PhysicsQueries, HitsNameTheVolumeAndTheBodyItBelongsTo) {
  RaycastHit hit;
  // The direction has length 2, so the query must accept one that is not normalised.
  ASSERT_TRUE(h.physics.Raycast(Vec3(10, 5, -5), Vec3(0, 0, 2), hit, 100, Bit(5)));
  EXPECT_EQ(hit.rigidbody, rig_body);
  // The hit names the child that carries the sphere, while rigidbody above names the body on its
  // parent.
  EXPECT_EQ(hit.collider, hit.game_object->GetComponent<SphereCollider>());

  // This spot is clear of the lane and the rig, so the ray reaches the ground at height 0 after 5
  // m.
  ASSERT_TRUE(h.physics.Raycast(Vec3(3, 5, -3), Vec3(0, -1, 0), hit));
  EXPECT_EQ(hit.game_object->Name(), "Ground");
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_NEAR(hit.distance, 5.0f, 0.01f);
  EXPECT_NEAR(glm::distance(hit.point, Vec3(3, 0, -3)), 0.0f, 0.01f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 0.001f);
}

TEST_F(PhysicsQueries, RayAllHitsAreSortedAndOnePerVolume) {
  // A length of 14 ends before Scaled at 15, which is why it is missing from the list.
  auto all = h.physics.RaycastAll(Vec3(0, 1, 0), Vec3(0, 0, 1), 14.0f);
  EXPECT_EQ(Names(all), (std::vector<std::string>{"Zone", "Wall", "Ball", "Crate"}));
  ASSERT_EQ(all.size(), 4u);
  // The ray crosses the closed mesh at 11.5 and again at 12.5, yet the crate may appear only once.
  EXPECT_NEAR(all[3].distance, 11.5f, 0.01f);  // the crate's nearest face, not its back face
  for (size_t i = 1; i < all.size(); ++i) EXPECT_LT(all[i - 1].distance, all[i].distance);

  EXPECT_EQ(Names(h.physics.RaycastAll(Vec3(0, 1, 0), Vec3(0, 0, 1), 14.0f, kAllLayers, QueryTriggers::Ignore)),
            (std::vector<std::string>{"Wall", "Ball", "Crate"}));
  EXPECT_TRUE(h.physics.RaycastAll(Vec3(0, 1, 0), Vec3(0, 0, 1), 14.0f, Bit(9)).empty());
}

TEST_F(PhysicsQueries, ShapeCastsStopAtTheFirstVolumeMetOnTheWay) {
  struct Case {
    const char* name;
    bool box;
    Vec3 origin;
    Quat orientation;
    QueryTriggers triggers;
    const char* expected;
    float distance;
    float tolerance;
  };
  const Quat turned = Euler(0, 45, 0);
  // The distance is how far the shape's centre travels, so a radius or half extent of 0.5 is taken
  // off the surface distance: 4.75 - 0.5 = 4.25 for the wall. Started at z = 3 inside Zone, the
  // sphere has 1.25 left to go. Turned by 45 degrees, the box leads with half its diagonal, 0.5 *
  // 1.4142 = 0.7071.
  const Case cases[] = {
      {"sphere cast ignoring triggers", false, Vec3(0, 1, 0), kIdentity, QueryTriggers::Ignore, "Wall", 4.25f, 0.01f},
      {"sphere cast meets the trigger", false, Vec3(0, 1, 0), kIdentity, QueryTriggers::Collide, "Zone", 2.0f, 0.01f},
      {"a volume overlapped at the start is skipped", false, Vec3(0, 1, 3), kIdentity, QueryTriggers::Collide, "Wall",
       1.25f, 0.01f},
      {"box cast", true, Vec3(0, 1, 0), kIdentity, QueryTriggers::Ignore, "Wall", 4.25f, 0.01f},
      {"a turned box leads with its edge", true, Vec3(0, 1, 0), turned, QueryTriggers::Ignore, "Wall", 4.75f - 0.7071f,
       0.05f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    // Only the box cast takes an orientation; the sphere cases carry the identity as a filler.
    const bool found = c.box ? h.physics.BoxCast(c.origin, Vec3(0.5f), Vec3(0, 0, 1), hit, c.orientation, 100.0f,
                                                 kAllLayers, c.triggers)
                             : h.physics.SphereCast(c.origin, 0.5f, Vec3(0, 0, 1), hit, 100.0f, kAllLayers, c.triggers);
    ASSERT_TRUE(found);
    EXPECT_EQ(hit.game_object->Name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, c.tolerance);
    EXPECT_NEAR(hit.normal.z, -1.0f, 0.01f);
  }
  RaycastHit hit;
  EXPECT_FALSE(h.physics.SphereCast(Vec3(0, 1, 0), 0.5f, Vec3(0, 0, 1), hit, 100.0f, Bit(9)));
}

TEST_F(PhysicsQueries, SphereOverlapReportsEachVolumeOnce) {
  struct Case {
    const char* name;
    Vec3 centre;
    float radius;
    std::uint32_t mask;
    QueryTriggers triggers;
    std::vector<std::string> expected;
  };
  // The radii are chosen against the scene: 0.9 around height 1 stops just above the ground, 0.6
  // reaches past all the crate's faces at 0.5, and 1.6 from between the rig's children reaches
  // both, whose surfaces are 0.5 away.
  const Case cases[] = {
      {"inside a trigger", Vec3(0, 1, 3), 0.9f, kAllLayers, QueryTriggers::Collide, {"Zone"}},
      {"triggers ignored", Vec3(0, 1, 3), 0.9f, kAllLayers, QueryTriggers::Ignore, {}},
      {"many mesh triangles, one volume", Vec3(0, 1, 12), 0.6f, kAllLayers, QueryTriggers::Collide, {"Crate"}},
      {"both children of a compound", Vec3(10, 5, 1), 1.6f, kAllLayers, QueryTriggers::Collide, {"RigA", "RigB"}},
      {"one child by mask", Vec3(10, 5, 1), 1.6f, Bit(5), QueryTriggers::Collide, {"RigB"}},
      {"empty space", Vec3(0, 10, 0), 1.0f, kAllLayers, QueryTriggers::Collide, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto names = Names(h.physics.OverlapSphere(c.centre, c.radius, c.mask, c.triggers));
    // Sorted so that the comparison does not depend on the order in which the overlap reports
    // volumes.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, c.expected);
  }
}

TEST_F(PhysicsQueries, DisabledAndHiddenVolumesDropOutAtOnce) {
  GameObject& wall = *h.world.engine.FindObject("Wall");
  // No step follows the changes in this test, so each query must see them immediately.
  wall.GetComponent<BoxCollider>()->SetEnabled(false);
  RaycastHit hit;
  ASSERT_TRUE(h.physics.Raycast(Vec3(0, 1, 0), Vec3(0, 0, 1), hit, 100, Bit(1) | Bit(3)));
  EXPECT_EQ(hit.game_object->Name(), "Ball");

  wall.GetComponent<BoxCollider>()->SetEnabled(true);
  h.world.engine.FindObject("Ball")->SetActive(false);
  ASSERT_TRUE(h.physics.Raycast(Vec3(0, 1, 0), Vec3(0, 0, 1), hit, 100, Bit(1)));
  EXPECT_EQ(hit.game_object->Name(), "Wall");
  // Starts behind the wall at z = 6 and reaches z = 11, so the ball's front at 7.5 would be hit if
  // it were still there.
  EXPECT_FALSE(h.physics.Raycast(Vec3(0, 1, 6), Vec3(0, 0, 1), hit, 5.0f, Bit(3)));
}

// A character's ground ray is a few centimetres long while the ground slab under it is hundreds of metres
// wide, turned or not; every such ray lands on the top face.
TEST(PhysicsQueriesLargeBoxes, ShortRaysMeetTheTopOfHugeSlabsEverywhere) {
  for (const float yaw : {0.0f, 30.0f}) {
    PhysicsHarness h;
    // Centred at -0.5 with a thickness of 1, the slab has its top at height 0, also after the yaw.
    GameObject& slab = h.Box("Slab", Vec3(0, -0.5f, 0), Vec3(3000, 1, 3000));
    slab.GetTransform().SetRotation(Euler(0, yaw, 0));
    h.Step();
    int misses = 0;
    for (int i = 0; i < 40; ++i)
      for (int j = 0; j < 40; ++j) {
        // The grid runs from -146 to 138.7 in x and from -122 to 115.9 in z, well inside the slab
        // at both yaws. Each ray starts 0.1 above the top, so it must hit at 0.1.
        const Vec3 origin((i - 20) * 7.3f, 0.1f, (j - 20) * 6.1f);
        RaycastHit hit;
        if (!h.physics.Raycast(origin, Vec3(0, -1, 0), hit, 0.3f) || std::abs(hit.distance - 0.1f) > 1e-3f ||
            hit.normal.y < 0.999f)
          ++misses;
        // Counted apart from the single ray, so one point can add two misses. The slab is the only
        // volume here, so exactly one hit is right.
        if (h.physics.RaycastAll(origin, Vec3(0, -1, 0), 0.3f).size() != 1) ++misses;
      }
    EXPECT_EQ(misses, 0) << "yaw " << yaw;
  }
}

TEST_F(PhysicsQueries, DegenerateArgumentsFindNothing) {
  RaycastHit hit;
  // The lane lies straight ahead and Zone surrounds the overlap's centre, so usable arguments
  // would find something. A zero direction, negative length, NaN origin or empty shape must give a
  // plain miss.
  EXPECT_FALSE(h.physics.Raycast(Vec3(0, 1, 0), Vec3(0), hit));
  EXPECT_FALSE(h.physics.Raycast(Vec3(0, 1, 0), Vec3(0, 0, 1), hit, -1.0f));
  EXPECT_FALSE(h.physics.Raycast(Vec3(NAN, 1, 0), Vec3(0, 0, 1), hit));
  EXPECT_FALSE(h.physics.SphereCast(Vec3(0, 1, 0), 0.0f, Vec3(0, 0, 1), hit));
  EXPECT_FALSE(h.physics.BoxCast(Vec3(0, 1, 0), Vec3(0), Vec3(0, 0, 1), hit));
  EXPECT_TRUE(h.physics.OverlapSphere(Vec3(0, 1, 3), -1.0f).empty());
}

}  // namespace
}  // namespace mc::test
