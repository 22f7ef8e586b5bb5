// BulletProjectile: a flying tracer that trails a pooled ribbon to a target point and hides on passing it.
#pragma once

#include <string>

#include "platform/math/Math.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class GameObject;

class BulletProjectile : public Component {
 public:
  static constexpr float kSpeed = 200.0f;      // metres per second
  static constexpr float kTrailLinger = 3.0f;  // real seconds the detached trail stays

  Ref<GameObject> trail;
  Vec3 targetPosition{0.0f};
  std::string trai = "bullet_Trail";

  void SetTargetPosition(const Vec3& hitPoint);
  void OnUpdate() override;
};

}  // namespace mc
