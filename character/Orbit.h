// Orbit: keeps an offset from the player, turns it about the vertical axis with "Mouse X" and looks at the
// player.
#pragma once

#include "platform/math/Math.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class Transform;

class Orbit : public Component {
 public:
  Ref<Transform> player;
  float turnSpeed = 2.7f;  // degrees per unit of "Mouse X"
  Vec3 offset{0.0f};

  void OnStart() override;
  void OnLateUpdate() override;
};

}  // namespace mc
