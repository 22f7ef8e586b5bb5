// TPCValues_H_V: enabling a shooting spot turns the robot toward it, in robot form only.
#include "character/TPCValues_H_V.h"

#include <gtest/gtest.h>

#include "character/RobotController.h"
#include "core/GameManager.h"
#include "platform/runtime/Engine.h"
#include "tests/support/HeadlessWorld.h"

namespace mc {
namespace {

TEST(CameraTPCValuesTest, EnablingTurnsTheRobotTowardThisObjectInRobotForm) {
  for (bool robot_mode : {true, false}) {
    test::HeadlessWorld world;
    GameObject& robot = world.Create("Robot");
    robot.AddComponent<RobotController>();
    GameManager& gm = world.Create("GameManager").AddComponent<GameManager>();
    world.Step();  // the manager starts in robot form
    gm.PlayerRobotMode = robot_mode;
    gm.ActivePlayer = robot.GetRef();

    GameObject& spot = world.Create("ShootSpot");
    spot.SetActive(false);
    spot.GetTransform().SetPosition(Vec3(10.0f, 3.0f, 0.0f));
    spot.AddComponent<TPCValues_H_V>();
    spot.SetActive(true);
    const Vec3 euler = robot.GetTransform().EulerAngles();
    EXPECT_NEAR(DeltaAngle(0.0f, euler.y), robot_mode ? 90.0f : 0.0f, 1e-3f) << robot_mode;
    EXPECT_NEAR(DeltaAngle(0.0f, euler.x), 0.0f, 1e-3f) << robot_mode;  // about the vertical only
  }
}

}  // namespace
}  // namespace mc
