// ClipPlanePoints: the four corners of a camera's near clip plane at some camera position.
#pragma once

#include "platform/math/Math.h"

namespace mc {

struct ClipPlanePoints {
  Vec3 UpperLeft{0.0f};
  Vec3 UpperRight{0.0f};
  Vec3 LowerLeft{0.0f};
  Vec3 LowerRight{0.0f};
};

}  // namespace mc
