// The knock-spin a kick gives a traffic car and a police vehicle: a random strength, a torque about the chosen
// axis every physics step, and the end of it one second later.
#include <cmath>

#include <gtest/gtest.h>

#include "city/PoliceCarHealth.h"
#include "city/TrafficCarHealth.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "tests/support/HeadlessWorld.h"

namespace mc {
namespace {

template <class Health>
class VehicleKnockSpinTest : public testing::Test {};
using VehicleKnockSpinHealths = testing::Types<TrafficCarHealth, PoliceCarHealth>;
TYPED_TEST_SUITE(VehicleKnockSpinTest, VehicleKnockSpinHealths);

TYPED_TEST(VehicleKnockSpinTest, AKnockSpinsTheBodyAboutItsChosenAxisForOneSecond) {
  test::HeadlessWorld world{Time::kFixedStep};
  world.engine.AddSystem<PhysicsWorld>(world.engine);
  GameObject& car = world.Create("Car");
  car.AddComponent<BoxCollider>(Vec3(2.0f, 1.0f, 4.0f));
  RigidBody& body = car.AddComponent<RigidBody>();
  body.SetUseGravity(false);
  TypeParam& health = car.AddComponent<TypeParam>();
  world.Step();

  health.TurnOnForceCollision();
  EXPECT_TRUE(health.ForceCollision);
  for (float strength : {health.Turn, health.TurnMultiplier}) EXPECT_TRUE(strength >= 25.0f && strength <= 50.0f);
  EXPECT_TRUE(health.Randomizer >= 0 && health.Randomizer <= 2) << health.Randomizer;

  health.Randomizer = 1;  // about the car's right
  world.Step(2);
  const Vec3 spin = body.AngularVelocity();
  EXPECT_GT(std::abs(spin.x), 0.1f);
  EXPECT_NEAR(spin.y, 0.0f, 1e-3f);
  EXPECT_NEAR(spin.z, 0.0f, 1e-3f);

  world.StepSeconds(1.0);
  EXPECT_FALSE(health.ForceCollision);
}

}  // namespace
}  // namespace mc
