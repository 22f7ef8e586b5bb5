// BulletLine: a hit-scan tracer. It streaks along its direction for two seconds and then hides itself.
#pragma once

#include "platform/math/Math.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class LineRenderer;

class BulletLine : public Component {
 public:
  static constexpr float kLifeTime = 2.0f;
  static constexpr float kSpeed = 150.0f;  // metres per second

  Ref<LineRenderer> line;  // not read
  float remaingTime = kLifeTime;
  Vec3 direction{0.0f};  // set by the shot

  void OnEnable() override;
  void OnUpdate() override;
};

}  // namespace mc
