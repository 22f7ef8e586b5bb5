// ApplyDamageToEnemyOnTrigger: ramming. A fast body damages what its trigger touches by tag, then blasts
// the bodies around it away.
#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class GameObject;
class RigidBody;

class ApplyDamageToEnemyOnTrigger : public Component {
 public:
  static constexpr int kRamDamage = 300;
  static constexpr int kRamCarDamage = 200;  // traffic cars
  static constexpr float kUpwardsModifier = 3.0f;

  float ExplosionRadius = 2.0f;
  float ExplosionForce = 10.0f;
  int RequiredSpeedForDamage = 5;  // m/s; the body must be strictly faster

  void OnStart() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  void DamageByTag(GameObject& target);
  void Blast();

  Ref<RigidBody> rigidbody_;
};

}  // namespace mc
