// MouseOrbitController: a desktop orbit viewer around a target, turned and zoomed while the primary pointer
// button is held.
#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class Transform;

class MouseOrbitController : public Component {
 public:
  Ref<Transform> target;
  float Distance = 10.0f;
  float XSpeed = 120.0f;
  float YSpeed = 120.0f;
  float yMinLimit = 20.0f;
  float yMaxLimit = 80.0f;
  float x = 0.0f;  // yaw, degrees
  float y = 0.0f;  // pitch, degrees

  void OnStart() override;
  void OnLateUpdate() override;
};

}  // namespace mc
