// CameraValues: the framing data asset of the third-person cameras, and the robot's own framing.
#pragma once

namespace mc {

// Z fields are distances behind the pivot, X fields sideways offsets, Y fields heights above the pivot base.
// Fields without a stated default are asset content and start at 0.
struct CameraValues {
  float turnSmooth = 0.1f;
  float moveSpeed = 9.0f;
  float aimSpeed = 25.0f;
  float y_rotate_Speed = 8.0f;
  float x_rotate_Speed = 8.0f;
  float minAngle = -35.0f;
  float maxAngle = 35.0f;
  float normalZ = -4.0f;
  float normalX = 0.0f;
  float aimZ = -0.5f;
  float aimX = 0.0f;
  float aimY = 0.0f;
  float normalY = 0.0f;
  float crouchY = 0.0f;
  float tornadoZ = 10.0f;
  float tornadoX = 0.1f;
  float tornadoY = 0.0f;
  float flyingIdleX = 0.0f, flyingIdleY = 0.0f, flyingIdleZ = 0.0f;
  float flyingMoveX = 0.0f, flyingMoveY = 0.0f, flyingMoveZ = 0.0f;
  float aimIdleX = 0.0f, aimIdleY = 0.0f, aimIdleZ = 0.0f;
  float aimMoveX = 0.0f, aimMoveY = 0.0f, aimMoveZ = 0.0f;
  float adaptSpeed = 9.0f;  // how fast the camera distance follows the framing, per second
};

// The offSetPlayerPivot the robot framing is tuned for: the camera target sits at the robot's feet and the
// pivot base about half way up its 4.5 m body.
inline constexpr float kRobotPivotOffset = 2.5f;
// The downward tilt (rotationOffset x, degrees) that keeps the robot's feet in the picture when the eye sits
// above its head and the camera looks level.
inline constexpr float kRobotCameraTilt = 10.0f;

// Framing for the 4-5 m robot, with the two camera settings above: seen from behind with the eye just above
// its head, over the right shoulder while strafing, and pulled wide for the tornado and flight.
CameraValues RobotCameraValues();

}  // namespace mc
