// Volumes: shapes and their scaling, which body a volume belongs to as bodies come and go, bad meshes.
#include <functional>

#include <gtest/gtest.h>

#include "tests/platform/physics/PhysicsTestKit.h"

namespace mc::test {
namespace {

// Distance from 10 m out along an axis to a volume at the origin.
float Reach(PhysicsWorld& physics, const Vec3& axis) {
  // The ray starts 10 m out and points back at the origin, so a hit after 9.5 m means the surface
  // lies 0.5 m out. A miss gives -1, which cannot be mistaken for an extent.
  RaycastHit hit;
  if (!physics.Raycast(axis * 10.0f, -axis, hit)) return -1.0f;
  return 10.0f - hit.distance;
}

TEST(Collider, ShapesTakeTheirSizeAndTheObjectsScale) {
  struct Case {
    const char* name;
    std::function<void(GameObject&)> add;
    Vec3 scale;
    Vec3 reach;  // extent along x, y and z
  };
  // Boxes reach half their size times the scale: (1, 2, 3) scaled by (2, 1, 0.5) gives (1, 1,
  // 0.75). The capsule's 3 is its full length, caps included, so it reaches 1.5 along its axis;
  // scaled by 2 along z it reaches 3, with its radius grown to 1. The offset box reaches 0.25 * 2
  // for its centre plus 1 for its half width, 1.5 in all.
  const Case cases[] = {
      {"box", [](GameObject& o) { o.AddComponent<BoxCollider>(Vec3(1, 2, 3)); }, Vec3(1), Vec3(0.5f, 1, 1.5f)},
      {"scaled box", [](GameObject& o) { o.AddComponent<BoxCollider>(Vec3(1, 2, 3)); }, Vec3(2, 1, 0.5f),
       Vec3(1, 1, 0.75f)},
      {"sphere takes the largest scale", [](GameObject& o) { o.AddComponent<SphereCollider>(0.5f); }, Vec3(1, 3, 1),
       Vec3(1.5f)},
      {"capsule along y", [](GameObject& o) { o.AddComponent<CapsuleCollider>(0.5f, 3.0f); }, Vec3(1),
       Vec3(0.5f, 1.5f, 0.5f)},
      {"capsule along x", [](GameObject& o) { o.AddComponent<CapsuleCollider>(0.5f, 3.0f, CapsuleAxis::X); }, Vec3(1),
       Vec3(1.5f, 0.5f, 0.5f)},
      {"scaled capsule along z", [](GameObject& o) { o.AddComponent<CapsuleCollider>(0.5f, 3.0f, CapsuleAxis::Z); },
       Vec3(2, 1, 2), Vec3(1, 1, 3)},
      {"centre offset, scaled",
       [](GameObject& o) { o.AddComponent<BoxCollider>(Vec3(1)).SetCenter(Vec3(0.25f, 0, 0)); }, Vec3(2, 1, 1),
       Vec3(1.5f, 0.5f, 0.5f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsHarness h;
    GameObject& o = h.Object("Volume", Vec3(0));
    // The scale is set before the volume is added, and the rays follow without a step, so the
    // shape must be right from the moment it is created.
    o.GetTransform().SetLocalScale(c.scale);
    c.add(o);
    EXPECT_NEAR(Reach(h.physics, axis::Right), c.reach.x, 0.01f);
    EXPECT_NEAR(Reach(h.physics, axis::Up), c.reach.y, 0.01f);
    EXPECT_NEAR(Reach(h.physics, axis::Forward), c.reach.z, 0.01f);
  }
}

TEST(Collider, ChangingASizeOrTheScaleRebuildsTheShape) {
  PhysicsHarness h;
  GameObject& o = h.Object("Volume", Vec3(0));
  BoxCollider& box = o.AddComponent<BoxCollider>(Vec3(1));
  h.Step();
  box.SetSize(Vec3(4));
  // No step lies between SetSize and this ray, so the new size must already be visible to queries:
  // half of 4 is 2.
  EXPECT_NEAR(Reach(h.physics, axis::Right), 2.0f, 0.01f);
  o.GetTransform().SetLocalScale(Vec3(0.5f));
  h.Step();
  // The size of 4 is kept and the scale multiplies it: 4 * 0.5 / 2 = 1.
  EXPECT_NEAR(Reach(h.physics, axis::Right), 1.0f, 0.01f);
}

TEST(Collider, AVolumeBelongsToTheNearestActiveBodyAbove) {
  PhysicsHarness h;
  GameObject& car = h.Object("Car", Vec3(0, 5, 0));
  GameObject& door = h.Box("Door", Vec3(1, 5, 0), Vec3(0.1f, 1, 1), 0, false, &car.GetTransform());
  Collider& door_volume = *door.GetComponent<Collider>();
  h.Step();
  EXPECT_EQ(door_volume.AttachedRigidBody(), nullptr);
  // With no body on the door or above it, the volume counts as static.
  EXPECT_EQ(h.physics.StaticVolumeCount(), 1);

  // The body arrives after the door's volume was placed, so the volume has to leave the static set
  // and join it.
  RigidBody& body = h.Body(car, 1000.0f, false);
  h.Step();
  EXPECT_EQ(door_volume.AttachedRigidBody(), &body);
  EXPECT_EQ(h.physics.StaticVolumeCount(), 0);

  // The door gets its own body; then that body goes away and the car's takes it back.
  RigidBody& door_body = h.Body(door, 20.0f, false);
  h.Step();
  EXPECT_EQ(door_volume.AttachedRigidBody(), &door_body);
  // A disabled body counts as absent, so the search goes on to the next enabled one above.
  door_body.SetEnabled(false);
  h.Step();
  EXPECT_EQ(door_volume.AttachedRigidBody(), &body);

  body.SetEnabled(false);
  h.Step();
  EXPECT_EQ(door_volume.AttachedRigidBody(), nullptr);
  EXPECT_EQ(h.physics.StaticVolumeCount(), 1);

  // Moved under another body by re-parenting.
  body.SetEnabled(true);
  GameObject& truck = h.Object("Truck", Vec3(10, 5, 0));
  RigidBody& truck_body = h.Body(truck, 3000.0f, false);
  h.Step();
  door.GetTransform().SetParent(&truck.GetTransform());
  // The crate starts as a static volume while the door already belongs to a body, so the
  // re-parenting covers both static to body and body to body.
  GameObject& crate = h.Box("Crate", Vec3(12, 5, 0), Vec3(1));
  h.Step();
  EXPECT_EQ(crate.GetComponent<Collider>()->AttachedRigidBody(), nullptr);
  crate.GetTransform().SetParent(&truck.GetTransform());
  h.Step();
  EXPECT_EQ(door_volume.AttachedRigidBody(), &truck_body);
  EXPECT_EQ(crate.GetComponent<Collider>()->AttachedRigidBody(), &truck_body);
}

TEST(Collider, ABodysChildVolumesMoveWithItAndFollowTheirOwnMoves) {
  PhysicsHarness h;
  GameObject& robot = h.Object("Robot", Vec3(0, 5, 0));
  RigidBody& body = h.Body(robot, 80.0f, false);
  GameObject& arm = h.Box("Arm", Vec3(2, 5, 0), Vec3(1), 4, false, &robot.GetTransform());
  h.Step();
  body.SetVelocity(Vec3(0, 0, 5));
  h.Step(50);
  RaycastHit hit;
  // Fifty steps at 5 m/s should bring the arm to z = 5, where this ray comes down. The mask picks
  // the arm's layer, and its top is at 5 + 0.5.
  ASSERT_TRUE(h.physics.Raycast(Vec3(2, 20, 5), Vec3(0, -1, 0), hit, 100, 1u << 4));
  EXPECT_EQ(hit.game_object, &arm);
  EXPECT_NEAR(hit.point.y, 5.5f, 0.01f);

  // An animated child: moving it relative to the body moves its volume.
  body.SetVelocity(Vec3(0));
  // Local height 2 on a body at height 5 puts the arm's centre at 7 and its top at 7.5. The body
  // was stopped first so that the arm stays under the ray.
  arm.GetTransform().SetLocalPosition(Vec3(2, 2, 0));
  h.Step();
  ASSERT_TRUE(h.physics.Raycast(Vec3(2, 20, 5), Vec3(0, -1, 0), hit, 100, 1u << 4));
  EXPECT_NEAR(hit.point.y, 7.5f, 0.02f);
}

TEST(Collider, MeshesStayStaticAndBadMeshesAreReportedOnce) {
  PhysicsHarness h;
  GameObject& car = h.Object("Car", Vec3(0, 5, 0));
  h.Body(car, 1000.0f, false);
  GameObject& body_mesh = h.Object("Chassis", Vec3(0, 5, 0), &car.GetTransform());
  body_mesh.AddComponent<MeshCollider>(std::vector<Vec3>{{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}},
                                       std::vector<int>{0, 1, 2});
  GameObject& broken = h.Object("Broken", Vec3(0, 0, 0));
  // Indices 1 and 2 point past the single vertex, and the next collider has no mesh at all; each
  // must be reported as unusable.
  broken.AddComponent<MeshCollider>(std::vector<Vec3>{{0, 0, 0}}, std::vector<int>{0, 1, 2});
  broken.AddComponent<MeshCollider>();
  // Several steps, so a report repeated on each step would push the counts below too high.
  h.Step(3);
  EXPECT_EQ(body_mesh.GetComponent<MeshCollider>()->AttachedRigidBody(), nullptr);
  EXPECT_EQ(h.world.log.Count("stays static level geometry"), 1);
  EXPECT_EQ(h.world.log.Count("has no usable shape"), 2);
  // Only the chassis mesh counts; the two unusable ones add no static volume.
  EXPECT_EQ(h.physics.StaticVolumeCount(), 1);
}

}  // namespace
}  // namespace mc::test
