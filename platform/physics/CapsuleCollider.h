// CapsuleCollider: a capsule along one local axis; height is the full length, caps included.
#pragma once

#include "platform/physics/Collider.h"

namespace mc {

enum class CapsuleAxis { X, Y, Z };

class CapsuleCollider : public Collider {
 public:
  explicit CapsuleCollider(float radius = 0.5f, float height = 2.0f, CapsuleAxis axis = CapsuleAxis::Y)
      : Collider(ColliderShape::Capsule), radius_(radius), height_(height), axis_(axis) {}

  float Radius() const { return radius_; }
  void SetRadius(float radius);
  float Height() const { return height_; }
  void SetHeight(float height);
  CapsuleAxis Axis() const { return axis_; }
  void SetAxis(CapsuleAxis axis);

 private:
  float radius_;
  float height_;
  CapsuleAxis axis_;
};

}  // namespace mc
