// The physics system in the frame: joining late, dropping a scene's bodies on unload, the physics-step
// hook driving a body, a ground-snapped walker, and repeatable runs.
#include <gtest/gtest.h>

#include "tests/platform/physics/PhysicsTestKit.h"

namespace mc::test {
namespace {

// Adding the system picks up volumes and bodies that already exist: both counts are read right
// after AddSystem, with no step between. The ball has a RigidBody and counts as a body, while the
// ground has a collider alone and counts as a static volume.
TEST(PhysicsWorld, JoinsVolumesAndBodiesThatWereEnabledBeforeIt) {
  HeadlessWorld world(Time::kFixedStep);
  GameObject& ball = world.Create("Ball");
  ball.AddComponent<SphereCollider>(0.5f);
  ball.AddComponent<RigidBody>();
  GameObject& ground = world.Create("Ground");
  ground.GetTransform().SetPosition(Vec3(0, -5, 0));
  ground.AddComponent<BoxCollider>(Vec3(10, 1, 10));
  world.Step(10);  // no physics yet: nothing moves
  EXPECT_EQ(ball.GetTransform().Position(), Vec3(0));

  PhysicsWorld& physics = world.engine.AddSystem<PhysicsWorld>(world.engine);
  EXPECT_EQ(physics.BodyCount(), 1);
  EXPECT_EQ(physics.StaticVolumeCount(), 1);
  world.Step(150);
  // The ground's top is at -5 + 0.5 = -4.5, so a ball of radius 0.5 rests with its centre at -4.0.
  // The 4 m fall takes about 0.9 s, well inside the 150 steps.
  EXPECT_NEAR(ball.GetTransform().Position().y, -4.0f, 0.05f);
}

TEST(PhysicsWorld, AnUnloadedScenesBodiesAndVolumesLeave) {
  PhysicsHarness h;
  auto& engine = h.world.engine;
  GameObject& keeper = h.Sphere("Keeper", Vec3(0, 50, 0), 0.5f);
  // Gravity is off, so the keeper stays at y = 50, out of the way of the crates and the final ray.
  h.Body(keeper, 1.0f, false);
  engine.DontDestroyOnLoad(keeper);
  engine.RegisterScene(1, "Level", [](Scene& scene) {
    GameObject& ground = scene.CreateObject("Ground");
    ground.AddComponent<BoxCollider>(Vec3(10, 1, 10));
    for (int i = 0; i < 3; ++i) {
      GameObject& crate = scene.CreateObject("Crate");
      crate.GetTransform().SetPosition(Vec3(0, 2.0f + 2.0f * static_cast<float>(i), 0));
      crate.AddComponent<BoxCollider>();
      crate.AddComponent<RigidBody>();
    }
  });
  engine.RegisterScene(2, "Empty", [](Scene&) {});
  engine.LoadScene(1);
  h.Step(20);
  // Three crates from the scene plus the keeper, which lives outside it.
  EXPECT_EQ(h.physics.BodyCount(), 4);
  EXPECT_EQ(h.physics.StaticVolumeCount(), 1);
  engine.LoadScene(2);
  h.Step();
  EXPECT_EQ(h.physics.BodyCount(), 1);
  EXPECT_EQ(h.physics.StaticVolumeCount(), 0);
  // The ray runs from y = 10 down to y = -10, through the place where the ground and crates stood.
  // The keeper is above its start, so a hit could only come from a volume left behind by the old
  // scene.
  EXPECT_FALSE(h.physics.Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), 20.0f));
}

// The walker of the game: every step it casts down, snaps its feet onto the hit and sets its horizontal
// velocity, keeping the body's own vertical speed.
class GroundSnapWalker : public Component {
 public:
  // Needs a PhysicsWorld in the engine and a RigidBody on the same object, since both pointers are
  // used unchecked. On a miss the position is left alone and the body keeps falling, though the
  // horizontal velocity is still set.
  void OnPhysicsStep() override {
    auto& physics = *GetEngine().GetSystem<PhysicsWorld>();
    RaycastHit hit;
    // Starting 0.1 above the feet keeps the origin out of the ground when they have sunk a little;
    // with length 0.3 the ray reaches 0.2 below them. Mask bit 8 matches the ground's layer, so
    // the walker's own capsule on layer 9 is not hit.
    grounded = physics.Raycast(GetTransform().Position() + Vec3(0, 0.1f, 0), Vec3(0, -1, 0), hit, 0.3f, 1u << 8);
    if (grounded) GetTransform().SetPosition(hit.point);
    GetComponent<RigidBody>()->SetHorizontalVelocity(Vec3(2, 0, 0));
  }
  bool grounded = false;
};

TEST(PhysicsWorld, AGroundSnappedWalkerMovesByVelocityAndStaysOnTheGround) {
  PhysicsHarness h;
  h.Ground(8);
  GameObject& robot = h.Object("Robot", Vec3(0, 0.05f, 0), nullptr, 9);
  // Raising the centre by half the height puts the capsule's bottom at the object's origin, so the
  // snapped position is that of the feet.
  robot.AddComponent<CapsuleCollider>(0.4f, 2.0f).SetCenter(Vec3(0, 1, 0));
  RigidBody& body = h.Body(robot, 80.0f);
  body.SetConstraints(BodyConstraints::FreezeRotation);
  auto& walker = robot.AddComponent<GroundSnapWalker>();
  h.Step(50);
  EXPECT_TRUE(walker.grounded);
  // 50 steps of 0.02 s at 2 m/s make 2 m.
  EXPECT_NEAR(robot.GetTransform().Position().x, 2.0f, 0.1f);
  EXPECT_NEAR(robot.GetTransform().Position().y, 0.0f, 0.02f);
  EXPECT_LT(Angle(robot.GetTransform().Rotation(), kIdentity), 0.01f);
}

TEST(PhysicsWorld, TheSameSceneRunsTheSameEveryTime) {
  // Each run builds and destroys its own harness, so nothing carries over from the first to the
  // second. Positions are copied out because the objects die with it.
  auto run = [] {
    PhysicsHarness h;
    h.Ground();
    std::vector<GameObject*> pile;
    for (int i = 0; i < 12; ++i) {
      const float f = static_cast<float>(i);
      // Heights grow by 1.1 for shapes 1 m tall, so none overlap at the start, and the sideways
      // offsets make the pile topple into many contacts.
      GameObject& o = i % 2 ? h.Sphere("S", Vec3(0.3f * f, 1 + 1.1f * f, 0.1f * f), 0.5f)
                            : h.Box("B", Vec3(0.2f * f, 1 + 1.1f * f, -0.1f * f), Vec3(1));
      h.Body(o, 1.0f + f);
      pile.push_back(&o);
    }
    h.Step(120);
    std::vector<Vec3> out;
    for (GameObject* o : pile) out.push_back(o->GetTransform().Position());
    return out;
  };
  const auto first = run();
  // No tolerance is given: a change in the order of bodies or contacts that alters the result
  // shows up here.
  EXPECT_EQ(first, run());
}

}  // namespace
}  // namespace mc::test
