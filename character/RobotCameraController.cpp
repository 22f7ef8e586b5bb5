// RobotCameraController: placeholder until the camera lands (being written now).
#include "character/RobotCameraController.h"

namespace mc {

void RobotCameraController::RotateCamera(float, float, float, float, float) {}

}  // namespace mc
