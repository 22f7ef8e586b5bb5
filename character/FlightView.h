// FlightView: the flying car's camera. It hangs behind and above the craft, looks a little ahead of it,
// and follows faster the further behind it falls; a forced camera jumps straight to its place.
#pragma once

#include "platform/math/Math.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class FlightView : public Component {
 public:
  Ref<GameObject> Target;
  float FollowSpeed = 0.5f;
  float TurnSpeed = 5.0f;
  Vec3 CameraDistanceVector{10.0f, 0.5f, 10.0f};  // look-ahead, up weight, distance
  bool ForceCameraMovement = false;
  Vec3 positionTargetUp{0.0f};

  void OnEnable() override;
  void OnPhysicsStep() override;
};

}  // namespace mc
