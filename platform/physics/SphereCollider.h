// SphereCollider: a sphere volume; its radius scales with the largest axis of the object's scale.
#pragma once

#include "platform/physics/Collider.h"

namespace mc {

class SphereCollider : public Collider {
 public:
  explicit SphereCollider(float radius = 0.5f) : Collider(ColliderShape::Sphere), radius_(radius) {}

  float Radius() const { return radius_; }
  void SetRadius(float radius);

 private:
  float radius_;
};

}  // namespace mc
