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
  // An X offset bends the camera direction sideways: 0.4 at 4.5 m is about 1.7 m right of the spine,
  // just outside the shoulder.
  v.aimZ = 4.5f;
  v.aimX = 0.4f;
  v.aimY = 1.8f;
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
