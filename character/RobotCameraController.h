// RobotCameraController: the robot form's third-person orbit camera.
#pragma once

#include "platform/runtime/Component.h"

namespace mc {

class RobotCameraController : public Component {
 public:
  // Every physics step, from CharacterInput: swipe x/y, stick horizontal/vertical and the RightLeft axis.
  void RotateCamera(float x, float y, float horizontal, float vertical, float rightLeft);
};

}  // namespace mc
