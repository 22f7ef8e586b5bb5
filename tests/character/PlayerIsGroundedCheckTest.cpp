// PlayerIsGroundedCheck: the trigger sensor follows contact with "Env" ground only.
#include "character/PlayerIsGroundedCheck.h"

#include <gtest/gtest.h>

#include "platform/physics/SphereCollider.h"
#include "tests/character/LocomotionRig.h"

namespace mc::test {
namespace {

// Drops a robot carrying a trigger sphere onto ground with different tags and compares the sensor
// with the robot's own ground check. The two are meant to disagree on ground not tagged "Env": the
// controller stands there, yet the sensor reports nothing. A separate test covers the lifetime of
// the shared Instance.
struct SensorCase {
  const char* tag;
  bool grounded;
};

class LocomotionGroundSensor : public ::testing::TestWithParam<SensorCase> {};

TEST_P(LocomotionGroundSensor, StandsOnlyOnEnvGround) {
  LocomotionRig rig;
  rig.Ground(GetParam().tag);
  rig.Robot({0.0f, 1.0f, 0.0f});
  GameObject& feet = rig.world.Create("GroundSensor");
  feet.GetTransform().SetParent(&rig.robot->GetTransform(), false);
  feet.AddComponent<SphereCollider>(0.3f).SetTrigger(true);
  auto& sensor = feet.AddComponent<PlayerIsGroundedCheck>();
  // Instance is already set when AddComponent returns, before any step has run.
  EXPECT_EQ(PlayerIsGroundedCheck::Instance.Get(), &sensor);

  rig.StepSeconds(0.5);  // drops 1 m and lands
  // Shows that the robot has landed whatever the tag, so a false sensor reading below comes from
  // the tag and not from a robot still falling.
  ASSERT_TRUE(rig.controller->isGrounded);
  EXPECT_EQ(sensor.isGrounded, GetParam().grounded);

  rig.Tap("Jump");
  rig.StepSeconds(0.2);
  // The feet must be higher than the sphere's 0.3 m radius, or the sensor could still be touching
  // the ground.
  ASSERT_GT(rig.Feet().y, 0.5f);
  EXPECT_FALSE(sensor.isGrounded);

  // One second after the tap the jump is over, so the sensor has to pick up the ground a second
  // time.
  rig.StepSeconds(0.8);
  EXPECT_EQ(sensor.isGrounded, GetParam().grounded);
}

INSTANTIATE_TEST_SUITE_P(Locomotion, LocomotionGroundSensor,
                         ::testing::Values(SensorCase{"Env", true}, SensorCase{"Buildings", false},
                                           SensorCase{"Untagged", false}),
                         [](const auto& info) { return std::string(info.param.tag); });

TEST(LocomotionGroundSensorInstance, ReadsAsNoneOnceTheSensorIsDestroyed) {
  HeadlessWorld world;
  GameObject& o = world.Create("GroundSensor");
  o.AddComponent<PlayerIsGroundedCheck>();
  ASSERT_NE(PlayerIsGroundedCheck::Instance.Get(), nullptr);
  world.engine.DestroyImmediate(o);
  EXPECT_EQ(PlayerIsGroundedCheck::Instance.Get(), nullptr);
}

}  // namespace
}  // namespace mc::test
