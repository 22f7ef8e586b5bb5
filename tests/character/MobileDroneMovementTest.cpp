// The drone toy from the keyboard: each key feeds its input, the drone moves and turns by them and holds
// its height when nothing is held.
#include "character/MobileDroneMovement.h"

#include <gtest/gtest.h>

#include "platform/packages/DroneController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/runtime/Transform.h"
#include "tests/support/HeadlessWorld.h"

namespace mc {
namespace {

// Flies the drone in one continuous run: hover, each key by itself, a climb while moving forward,
// a turn, and finally coming to rest. MobileDroneMovement turns held keys into the feed fields of
// DroneController, which in turn moves the body. The phases share one drone, so each later
// measurement starts from a position or heading read just before it.
TEST(MobileDroneMovementTest, KeysFeedTheDroneAndItHoversWithoutThem) {
  test::HeadlessWorld world;
  world.engine.AddSystem<PhysicsWorld>(world.engine);
  GameObject& o = world.Create("Drone");
  o.GetTransform().SetPosition({0.0f, 10.0f, 0.0f});
  o.AddComponent<RigidBody>();
  o.AddComponent<BoxCollider>(Vec3(0.6f, 0.2f, 0.6f));
  DroneController& drone = o.AddComponent<DroneController>();
  o.AddComponent<MobileDroneMovement>();
  InputRegistry& input = world.engine.Input();

  world.StepSeconds(1.0);
  EXPECT_NEAR(o.GetTransform().Position().y, 10.0f, 0.01f);

  // Pairs a key with a pointer to the field it drives, so one loop covers all eight. A field has
  // to read 1 after a frame with the key down and 0 after a frame with it up, which also leaves
  // nothing held for the next key.
  const struct {
    const char* key;
    float DroneController::*feed;
  } keys[] = {{"W", &DroneController::forward},  {"S", &DroneController::backward},
              {"A", &DroneController::leftward}, {"D", &DroneController::rightward},
              {"I", &DroneController::upward},   {"K", &DroneController::downward},
              {"J", &DroneController::rotateLeft}, {"L", &DroneController::rotateRight}};
  for (const auto& k : keys) {
    input.SetKey(k.key, true);
    world.Step();
    EXPECT_EQ(drone.*k.feed, 1.0f) << k.key;
    input.SetKey(k.key, false);
    world.Step();
    EXPECT_EQ(drone.*k.feed, 0.0f) << k.key;
  }

  // Taken after the key loop, since those short presses may already have nudged the drone.
  const Vec3 start = o.GetTransform().Position();
  input.SetKey("W", true);
  input.SetKey("I", true);
  world.StepSeconds(2.0);
  input.SetKey("W", false);
  input.SetKey("I", false);
  const Vec3 moved = o.GetTransform().Position() - start;
  EXPECT_GT(moved.z, 5.0f);
  EXPECT_GT(moved.y, 2.0f);

  const float heading = EulerAngles(o.GetTransform().Rotation()).y;
  input.SetKey("L", true);
  world.StepSeconds(0.5);
  input.SetKey("L", false);
  // Half a second of turning gives about 45 degrees. DeltaAngle takes the shortest signed
  // difference, so a heading that wraps at 360 does not upset the comparison.
  EXPECT_NEAR(DeltaAngle(heading, EulerAngles(o.GetTransform().Rotation()).y), 45.0f, 5.0f);

  // With the keys released the drone must brake by itself to almost no speed.
  world.StepSeconds(3.0);
  EXPECT_LT(Length(o.GetComponent<RigidBody>()->Velocity()), 0.1f);
}

}  // namespace
}  // namespace mc
