// CameraHandler: a pivot camera rig that trails the robot. Only its set-up and its follow run; nothing
// drives its steering, so it keeps the angles it starts with.
#pragma once

#include <memory>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class Transform;
struct CameraValues;

class CameraHandler : public Component {
 public:
  static constexpr int kTargetFrameRate = 60;

  std::shared_ptr<CameraValues> values;  // follow speeds; the asset defaults without one
  Ref<Transform> target;                 // the robot
  Ref<Transform> pivot;                  // tilts the camera
  Ref<Transform> camTrans;
  bool isAiming = false;
  float resetTme = 1.0f;
  float YRotateSpeedNormalMultiplier = 10.0f;
  float YRotateSpeedAimingMultiplier = 5.0f;
  float lookAngle = 0.0f;  // yaw, degrees
  float tiltAngle = 0.0f;  // pitch, degrees

  void OnStart() override;
  // Moves the rig's root toward the robot along a spherical path, faster while aiming.
  void OnLateUpdate() override;
};

}  // namespace mc
