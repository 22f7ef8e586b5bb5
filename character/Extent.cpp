// Extent: near clip plane corners.
#include "character/Extent.h"

#include <cmath>

#include "platform/render/Camera.h"
#include "platform/runtime/Transform.h"

namespace mc {

// Builds the near plane's four corners from the camera's field of view, aspect and axes, with the
// eye at pos instead of the camera's own position.
ClipPlanePoints Extent::NearClipPlanePoints(const Camera& camera, const Vec3& pos, float clipPlaneMargin) {
  const Transform& t = camera.GetTransform();
  const float near = camera.NearClipPlane();
  // Near 0.3 at 60 degrees gives 0.3 x tan 30 = 0.173, or 0.191 with a margin of 0.1; the width
  // derives from this, so it grows too.
  const float half_height = near * std::tan(camera.FieldOfView() * 0.5f * kDeg2Rad) * (1.0f + clipPlaneMargin);
  const float half_width = half_height * camera.Aspect();
  const Vec3 right = t.Right() * half_width;
  const Vec3 up = t.Up() * half_height;
  const Vec3 centre = pos + t.Forward() * near;
  ClipPlanePoints points;
  points.UpperLeft = centre - right + up;
  points.UpperRight = centre + right + up;
  points.LowerLeft = centre - right - up;
  points.LowerRight = centre + right - up;
  return points;
}

}  // namespace mc
