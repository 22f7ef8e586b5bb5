// EnemyHealth: a foot enemy's health: takes every player attack, runs the death sequence once, reports the
// kill, and returns the enemy to its pool (or destroys it) afterwards.
#pragma once

#include <memory>
#include <vector>

#include "combat/IHitable.h"
#include "platform/math/Math.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class EnemyAIPre;
class GameObject;
class Image;
class MeshRenderer;
struct ShooterHit;
struct Template;

class EnemyHealth : public Component, public IHitable {
 public:
  static constexpr int kApplyDamageAmount = 150;  // every IHitable hit, whatever its amount
  static constexpr int kOnHitAmount = 50;         // every cover-shooter bullet
  static constexpr float kDestroyDelay = 3.0f;    // non-poolable enemies
  static constexpr float kResetDelay = 3.1f;      // poolable enemies return to their pool
  static constexpr float kHitEffectLifetime = 2.0f;

  float maxHealth = 100.0f;
  float Health = 0.0f;  // maxHealth from the first frame and after each reset
  int LifeValue = 0;
  Ref<GameObject> DeathDoll;
  Ref<GameObject> DeathEffect;
  std::vector<Ref<MeshRenderer>> CharacterMeshes;
  Ref<EnemyAIPre> EnemyArtificialIntelligence;
  bool Dead = false;
  int DeathPoints = 0;
  bool PoolableEnemy = true;
  bool PoliceRobotEnemy = false;
  Ref<GameObject> HealthCanvas;
  Ref<Image> HealthBar;
  bool PoliceEnemy = false;
  bool QuestEnemy = false;
  bool MobsterEnemy = false;
  bool isDragon = false;
  Ref<GameObject> EnemyRangeSphere;
  bool Hit = false;
  std::shared_ptr<const Template> enemyEffectParticles;

  void OnStart() override;

  // The one damage entry; strike volumes and rifles call it with their own amounts.
  void DealDamage(int Damage);
  // Cover-shooter bullets: particles at the hit point, then a fixed 50.
  void OnHit(const ShooterHit& hit);
  // Hitboxes, projectiles and powers: particles at the enemy, then a fixed 150.
  void ApplyDamage(float amount, bool fire) override;
  void Die();
  void Reset();

  // A reader of the health that waits, its update hook paused, until the health is written again.
  void WakeOnHealthChange(Component& watcher) { health_watcher_.Set(watcher); }

 private:
  void SpawnHitEffect(const Vec3& position);
  void HealthWritten();
  UpdateWaiter health_watcher_;
};

}  // namespace mc
