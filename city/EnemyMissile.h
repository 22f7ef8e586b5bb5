// EnemyMissile: a missile launched at the player: pushed off once, it bursts on the first thing it touches
// and hurts only a direct hit on the player. One that touches nothing is removed after AutoDestroyTime.
#pragma once

#include <memory>

#include "platform/runtime/Component.h"

namespace mc {

struct Template;

class EnemyMissile : public Component {
 public:
  static constexpr float kParticlesLifetime = 2.0f;  // seconds the burst stays in the scene

  std::shared_ptr<const Template> DestructionParticles;  // optional
  bool Once = false;                                    // already burst
  float AutoDestroyTime = 6.0f;  // seconds from launch; 0 or less keeps it until it touches something
  int Damage = 0;
  float Speed = 0.0f;  // launch impulse

  void OnStart() override;
  void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace mc
