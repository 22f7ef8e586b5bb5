// SphereCollider: radius changes rebuild the shape.
#include "platform/physics/SphereCollider.h"

namespace mc {

void SphereCollider::SetRadius(float radius) {
  if (radius_ == radius) return;
  radius_ = radius;
  ShapeChanged();
}

}  // namespace mc
