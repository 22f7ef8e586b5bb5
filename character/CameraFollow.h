// CameraFollow: a side-on follow camera that tracks the centre of every "Player"-tagged object with
// per-axis damping, held between a left and a right bound.
#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class BoxCollider;

class CameraFollow : public Component {
 public:
  float DampX = 3.0f;  // per second
  float DampY = 2.0f;
  float DampZ = 3.0f;
  float heightOffset = -2.0f;      // added to the players' centre height
  float distanceToTarget = 10.0f;  // metres back along -z
  float viewAngle = -6.0f;         // pitch, degrees
  float MaxRight = 1.0e6f;
  float MinLeft = -1.0e6f;
  // When set, the right bound is this box's centre x plus the offset instead of MaxRight.
  Ref<BoxCollider> AreaCollider;
  float AreaColliderViewOffset = 0.0f;

  void OnLateUpdate() override;

 private:
  bool snapped_ = false;
};

}  // namespace mc
