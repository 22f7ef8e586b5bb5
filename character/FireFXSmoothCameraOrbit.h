// FireFXSmoothCameraOrbit: a desktop viewer for effects. It orbits its target (or a "Cam Target" object it
// creates in front of itself) with the mouse, zooms with the wheel or Alt+Ctrl+middle-drag, and turns by
// itself once the mouse has been left alone for autoRotate seconds.
#pragma once

#include "platform/math/Math.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class Transform;

class FireFXSmoothCameraOrbit : public Component {
 public:
  Ref<Transform> target;
  Vec3 targetOffset{0.0f};
  float distance = 5.0f;
  float maxDistance = 20.0f;
  float minDistance = 0.6f;
  float xSpeed = 200.0f;
  float ySpeed = 200.0f;
  float yMinLimit = -80.0f;
  float yMaxLimit = 80.0f;
  float zoomRate = 40.0f;
  float zoomDampening = 5.0f;
  float autoRotate = 1.0f;        // idle seconds before turning by itself
  float autoRotateSpeed = 10.0f;  // degrees per second

  float xDeg = 0.0f, yDeg = 0.0f;
  float currentDistance = 5.0f, desiredDistance = 5.0f;
  float idleTimer = 0.0f;

  void OnStart() override;
  void OnLateUpdate() override;
};

}  // namespace mc
