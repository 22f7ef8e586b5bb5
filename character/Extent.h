// Extent: camera geometry helpers for the orbit cameras.
#pragma once

#include "character/ClipPlanePoints.h"
#include "platform/math/Math.h"

namespace mc {

class Camera;

class Extent {
 public:
  // Near-plane corners if the camera stood at pos with its current orientation. The margin enlarges the
  // rectangle (0.1 = 10 % larger) so wall rays keep the plane clear of geometry.
  static ClipPlanePoints NearClipPlanePoints(const Camera& camera, const Vec3& pos, float clipPlaneMargin);
};

}  // namespace mc
