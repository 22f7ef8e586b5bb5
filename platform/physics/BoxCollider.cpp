// BoxCollider: size changes rebuild the shape.
#include "platform/physics/BoxCollider.h"

namespace mc {

void BoxCollider::SetSize(const Vec3& size) {
  if (size_ == size) return;
  size_ = size;
  ShapeChanged();
}

}  // namespace mc
