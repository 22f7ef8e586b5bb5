// IKSettings: a weapon's right-hand placement while the robot holds it, shared data read by shooting.
#pragma once

#include "platform/math/Math.h"

namespace mc {

struct IKSettings {
  Vec3 righHandPosition{0.0f};   // local offset, metres
  Vec3 rightHandRotation{0.0f};  // Euler angles, degrees
};

}  // namespace mc
