// Robot: the player robot of the gameplay scene, built as one object "Player" with its body, figure,
// animator, controller, abilities and input.
#pragma once

#include "platform/math/Math.h"

namespace mc {

class GameObject;
class Scene;

// The robot's own layer: its volumes are never ground, walls for its camera, or rope targets.
inline constexpr int kPlayerLayer = 10;

struct RobotBody {
  static constexpr float kMass = 500.0f;  // kg
  static constexpr float kCapsuleRadius = 0.85f;
  static constexpr float kCapsuleHeight = 4.5f;  // caps included; the capsule stands on the root
  static constexpr float kSensorRadius = 0.4f;   // the "Env" ground sensor at the feet
};

// Names of the robot's helper children.
inline constexpr const char* kRobotCameraTarget = "CameraTarget";  // at the feet; the camera lifts its pivot
inline constexpr const char* kRobotGroundSensor = "GroundSensor";

// The robot standing at `spawn` (its feet), tagged "Player". `camera` is the gameplay camera: aiming rays
// and the stick's directions come from its transform, and CharacterInput turns its RobotCameraController
// when it has one. The ground checks see the layers "Default", "Ground" and "Buildings".
GameObject& BuildRobot(Scene& scene, const Vec3& spawn, GameObject& camera);

}  // namespace mc
