// CameraValues: the robot's framing asset.
#include "character/CameraValues.h"

namespace mc {

CameraValues RobotCameraValues() {
  CameraValues v;
  // Heights are above the pivot base (kRobotPivotOffset up the body), so normalY puts the eye at 4.8 m.
  v.normalZ = 7.5f;
  v.normalX = 0.0f;
  v.normalY = 2.3f;
  v.crouchY = 1.5f;
  // Fighting (and aiming) the camera stands back and to the right: an X offset bends its direction
  // sideways, 0.5 at 8 m about 3.6 m right of the robot, so the soldier in front of it is seen past its
  // shoulder instead of behind its back.
  v.aimZ = 8.0f;
  v.aimX = 0.5f;
  v.aimY = 2.8f;
  v.tornadoZ = 11.0f;
  v.tornadoX = 0.0f;
  v.tornadoY = 3.5f;
  v.flyingIdleZ = 9.0f;
  v.flyingIdleX = 0.0f;
  v.flyingIdleY = 2.0f;
  v.flyingMoveZ = 10.0f;
  v.flyingMoveX = 0.0f;
  v.flyingMoveY = 1.5f;
  v.aimIdleZ = 5.0f;
  v.aimIdleX = 0.4f;
  v.aimIdleY = 1.6f;
  v.aimMoveZ = 6.0f;
  v.aimMoveX = 0.4f;
  v.aimMoveY = 1.5f;
  return v;
}

}  // namespace mc
