// CapsuleCollider: dimension changes rebuild the shape.
#include "platform/physics/CapsuleCollider.h"

namespace mc {

// Each setter ignores an unchanged value and otherwise stores it and calls ShapeChanged, so
// setting the same dimension repeatedly costs no rebuild.
void CapsuleCollider::SetRadius(float radius) {
  if (radius_ == radius) return;
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  if (height_ == height) return;
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetAxis(CapsuleAxis axis) {
  if (axis_ == axis) return;
  axis_ = axis;
  ShapeChanged();
}

}  // namespace mc
