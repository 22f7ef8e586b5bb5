// CutMeshOnDeath: health and cut-apart death of simple enemies and of enemies driven by the NPC behaviour
// package; each death hands the enemy back to the roaming spawner.
#pragma once

#include <memory>

#include "combat/IHitable.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Sequence.h"

namespace mc {

class GameObject;
class Image;
class NpcBehaviour;
struct ShooterHit;
struct Template;

class CutMeshOnDeath : public Component, public IHitable {
 public:
  static constexpr float kSimpleEnemyHealth = 100.0f;
  static constexpr float kOnHitAmount = 50.0f;  // every cover-shooter bullet
  static constexpr float kCutDelay = 0.1f;      // from the lethal hit to the cut

  // Health pool of a simple enemy; full health of a package enemy.
  float maxHealth = kSimpleEnemyHealth;
  Ref<GameObject> objectToCut;  // the pieces, kept hidden under the enemy until it dies
  // How to build the pieces: a simple enemy's death leaves a copy behind; a package enemy shows
  // objectToCut itself and gets fresh hidden pieces from this when it is reset.
  std::shared_ptr<const Template> objectToCutTemplate;
  bool meshCutted = false;
  Ref<Image> HealthBar;
  Ref<GameObject> HealthCanvas;
  std::shared_ptr<const Template> enemyEffectParticles;  // hit effect
  bool isSimpleEnemies = false;
  // Seconds the copies made on death (cut pieces, hit effects) stay in the scene.
  float CopyLifetime = 4.0f;

  void OnStart() override;

  void ApplyDamage(float amount, bool fire) override;  // fire is ignored
  void TakeDamage(float damageAmount);
  void OnHit(const ShooterHit& hit);  // the cover shooter weapons' hit message
  void ResetOnDie();
  Sequence CutAI();

 private:
  Ref<NpcBehaviour> agent_;
};

}  // namespace mc
