// CameraValues: the robot's framing keeps a 4.5 m robot in view from behind and above.
#include "character/CameraValues.h"

#include <gtest/gtest.h>

#include "tests/character/RobotCameraTestRig.h"

namespace mc {
namespace {

TEST(CameraValuesTest, RobotFramingDistancesArePositive) {
  const CameraValues v = RobotCameraValues();
  for (float z : {v.normalZ, v.aimZ, v.tornadoZ, v.flyingIdleZ, v.flyingMoveZ, v.aimIdleZ, v.aimMoveZ})
    EXPECT_GT(z, 0.0f);
}

// Viewport point of a world point: inside the picture when x and y are in 0..1 and z is positive.
bool InView(const Camera& camera, const Vec3& world) {
  const Vec3 v = camera.WorldToViewportPoint(world);
  return v.z > 0.0f && v.x > 0.0f && v.x < 1.0f && v.y > 0.0f && v.y < 1.0f;
}

TEST(CameraValuesTest, RobotIsSeenWholeFromBehindAndAboveAndOverTheShoulderWhileStrafing) {
  test::RobotCameraRig rig(RobotCameraValues(), kRobotPivotOffset);
  rig.cam->rotationOffset = Vec3(kRobotCameraTilt, 0.0f, 0.0f);
  rig.robot->isAiming = true;  // hold the heading still
  const float robot_height = 4.5f;
  rig.Step(60);
  const Vec3 eye = rig.CameraPosition();
  EXPECT_LT(eye.z, -6.0f);
  EXPECT_GT(eye.y, robot_height);
  EXPECT_TRUE(InView(*rig.camera, Vec3(0.0f, 0.1f, 0.0f)));
  EXPECT_TRUE(InView(*rig.camera, Vec3(0.0f, robot_height, 0.0f)));

  // Strafing (every attack strafes): back and to the right, so that a soldier a step ahead of the robot is
  // seen past its shoulder, beside it rather than behind it.
  rig.robot->isStrafing = true;
  rig.Step(60);
  const Vec3 shoulder = rig.CameraPosition();
  EXPECT_GT(shoulder.x, 2.0f);  // well to the right of the spine
  EXPECT_LT(shoulder.x, 5.0f);
  EXPECT_LT(shoulder.z, -4.0f);
  EXPECT_TRUE(InView(*rig.camera, Vec3(0.0f, robot_height, 0.0f)));
  EXPECT_TRUE(InView(*rig.camera, Vec3(0.0f, 0.1f, 3.0f)));  // a soldier's feet and head, 3 m ahead
  EXPECT_TRUE(InView(*rig.camera, Vec3(0.0f, 1.8f, 3.0f)));
  const Vec3 soldier = rig.camera->WorldToViewportPoint(Vec3(0.0f, 1.0f, 3.0f));
  const Vec3 robot = rig.camera->WorldToViewportPoint(Vec3(0.0f, 1.0f, 0.0f));
  EXPECT_GT(soldier.x, robot.x);  // to the right of the robot in the picture
}

}  // namespace
}  // namespace mc
