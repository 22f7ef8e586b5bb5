// BossEnemyHealth: the quest boss's health. Every hit is one of three kinds with a fixed cost, whatever it
// carried; a rope hit also stuns the boss for 3 s. At 0 it breaks apart (when its pieces are set), is
// reported once as a quest kill and leaves the scene. While it is out the trace shows "boss_health".
#pragma once

#include <memory>

#include "city/BossDamageType.h"
#include "combat/IHitable.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class GameObject;
class Image;
class NpcBehaviour;
class Transform;
struct ShooterHit;
struct Template;

class BossEnemyHealth : public Component, public IHitable {
 public:
  static constexpr float kStunTime = 3.0f;            // seconds a rope hit holds the boss
  static constexpr float kBloodLifetime = 2.0f;       // seconds a blood burst stays

  Ref<NpcBehaviour> behaviourAI;
  Ref<GameObject> meshToCut;  // the broken-apart boss, shown at defeat; optional
  Ref<Transform> parent;      // not read
  Ref<Image> healthFill;
  float BulletDamage = 10.0f;
  float RopeDamage = 50.0f;
  float FireballDamage = 100.0f;
  float maxHealth = 0.0f;
  float currentHealth = 0.0f;  // both from the package AI's starting health whenever this is enabled
  std::shared_ptr<const Template> BloodParticle;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

  void TakeDamage(BossDamageType type);
  // Cover-shooter bullets: blood at the hit point, one bullet hit.
  void OnHit(const ShooterHit& hit);
  // Projectiles and smash strikes: one bullet hit.
  void OnHit();
  // Smash and energy strikes and blasts: one fireball hit.
  void FireBallDemage();
  // Hitboxes, guns and powers: one fireball hit whatever the amount.
  void ApplyDamage(float amount, bool fire) override;
  void SetNavmeshAgentComponentState(bool state);
  void ResetNavmeshAgentComponent(float waitTime);

  bool Defeated() const { return defeated_; }

 private:
  void RestoreNavmeshAgentComponent() { SetNavmeshAgentComponentState(true); }
  void Defeat();

  bool defeated_ = false;  // the defeat is reported once, however many volumes a last blow touches
};

}  // namespace mc
