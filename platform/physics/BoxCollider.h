// BoxCollider: a box volume given by its full size along the object's local axes.
#pragma once

#include "platform/physics/Collider.h"

namespace mc {

class BoxCollider : public Collider {
 public:
  explicit BoxCollider(const Vec3& size = Vec3(1.0f)) : Collider(ColliderShape::Box), size_(size) {}

  Vec3 Size() const { return size_; }
  void SetSize(const Vec3& size);

 private:
  Vec3 size_;
};

}  // namespace mc
