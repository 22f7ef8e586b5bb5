// WayPoint: the lane point.
#include "city/WayPoint.h"

#include "platform/runtime/Random.h"
#include "platform/runtime/Transform.h"

namespace mc {

Vec3 WayPoint::GetPosition() const {
  const Vec3 p = GetTransform().Position();
  const Vec3 r = GetTransform().Right();
  const float t = GetRandom().Value();
  // With Width 4 the ends lie 1 to either side of the centre, so t = 0.25 gives 0.5 to the right.
  const Vec3 a = p + r * (Width / 4.0f);
  const Vec3 b = p - r * (Width / 4.0f);
  return a + (b - a) * t;
}

}  // namespace mc
