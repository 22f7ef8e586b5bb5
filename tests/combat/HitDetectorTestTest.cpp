// HitDetectorTest: the diagnostic logs one line per collision it meets.
#include "combat/HitDetectorTest.h"

#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/runtime/Time.h"
#include "tests/support/HeadlessWorld.h"

namespace mc {
namespace {

// A small body with the diagnostic on it falls through a trigger volume onto the ground, and the
// log is counted before and after it lands. Physics and the frame use the same fixed step, so
// frames and physics steps go together.
TEST(HitboxDiagnosticTest, EachCollisionIsLoggedOnceAndTriggersAreNot) {
  test::HeadlessWorld world{Time::kFixedStep};
  world.engine.AddSystem<PhysicsWorld>(world.engine);
  GameObject& ground = world.Create("Ground");
  ground.GetTransform().SetPosition(Vec3(0.0f, -0.5f, 0.0f));
  ground.AddComponent<BoxCollider>(Vec3(10.0f, 1.0f, 10.0f));
  GameObject& sensor = world.Create("Sensor");
  sensor.GetTransform().SetPosition(Vec3(0.0f, 1.5f, 0.0f));
  // The sensor is centred on the body's starting point, so they overlap from the first step. A
  // diagnostic that reacted to triggers would already have logged by the first check.
  sensor.AddComponent<BoxCollider>(Vec3(1.0f)).SetTrigger(true);
  GameObject& spine = world.Create("Spine");
  spine.GetTransform().SetPosition(Vec3(0.0f, 1.5f, 0.0f));
  spine.AddComponent<BoxCollider>(Vec3(0.5f));
  spine.AddComponent<RigidBody>();
  spine.AddComponent<HitDetectorTest>();

  world.Step(5);
  EXPECT_EQ(world.log.Count("COLLISION DETECTED SPINE COLLIDER"), 0);
  world.Step(100);  // falls, lands and rests on the ground
  // The body goes on touching the ground after landing, so a count of 1 means the line is tied to
  // the start of contact, not to each step of it.
  EXPECT_EQ(world.log.Count("COLLISION DETECTED SPINE COLLIDER"), 1);
}

}  // namespace
}  // namespace mc
