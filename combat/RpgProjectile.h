// RpgProjectile: a rocket. The first solid volume it meets sets it off: everything hitable within its
// radius takes its damage as fire, an explosion is drawn from the pool, and the rocket is gone. One that
// first meets the player is spent without exploding.
#pragma once

#include <string>

#include "platform/runtime/Component.h"

namespace mc {

class RpgProjectile : public Component {
 public:
  static constexpr float kLifeTime = 8.0f;

  float radius = 5.0f;
  float damage = 100.0f;
  bool hasCollided = false;
  std::string impact = "explosion";
  bool hasImpact = true;
  float remaingTime = kLifeTime;

  void OnEnable() override;
  void OnUpdate() override;
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace mc
