// CustomCharacterCamera: an orbit camera around a focus object, with a loose focus point, manual orbit from
// the camera axes, automatic alignment behind the movement and pull-in in front of obstacles.
#pragma once

#include <cstdint>

#include "platform/math/Math.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Registries.h"

namespace mc {

class Transform;

class CustomCharacterCamera : public Component {
 public:
  Ref<Transform> Focus;
  float Distance = 5.0f;
  float FocusRadius = 1.0f;      // the focus point may lag this far behind the focus
  float FocusCentering = 0.5f;   // fraction of the lag closed per second
  float RotationSpeed = 90.0f;   // degrees per second
  float MinVerticalAngle = -30.0f;
  float MaxVerticalAngle = 60.0f;
  float AlignDelay = 5.0f;                // seconds after the last manual orbit
  float AlignmentSmoothingRange = 45.0f;  // degrees
  std::uint32_t ObstructionMask = kAllLayers;

  Vec2 orbitAngles{45.0f, 0.0f};  // pitch, yaw
  Vec3 focusPoint{0.0f};
  Vec3 previousFocusPoint{0.0f};
  double lastManualRotationTime = 0.0;

  void OnStart() override;
  void OnLateUpdate() override;

 private:
  void UpdateFocusPoint();
  bool ManualRotation();
  bool AutomaticRotation();
  void ConstrainAngles();
  Vec3 CameraHalfExtends() const;
};

}  // namespace mc
