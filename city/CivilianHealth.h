// CivilianHealth: a pedestrian's health. Any attack can kill it: a normal death shows its rag-doll, adds
// wanted points and may leave a health pickup; a kick death throws a second rag-doll along the kick and
// gives neither. Either way the loss goes to the pedestrian's spawner, and Reset brings it back to life.
#pragma once

#include <cstdint>

#include "combat/IHitable.h"
#include "platform/math/Math.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class GameObject;
class HumanAI;
class MeshRenderer;

class CivilianHealth : public Component, public IHitable {
 public:
  static constexpr int kOnHitAmount = 50;
  static constexpr float kKickForce = 75000.0f;

  std::int32_t Health = 100;
  std::int32_t _Health = 100;
  std::int32_t LifeValue = 1;
  Ref<GameObject> CharacterRenderer;  // the body's parts: shown or hidden as one
  Ref<GameObject> DeathDoll;
  Ref<GameObject> BodyDouble;
  bool IsDead = false;
  bool IsFemale = false;
  Ref<HumanAI> Intelligence;
  bool isTutorialObject = false;

  void OnCreate() override;

  void OnHit();
  void DealDamage(int Damage);
  void ApplyDamage(float amount, bool fire) override;
  void Die();
  void DieFromExternalForce(const Vec3& direction, float ForceMagnitude);
  void Reset();

 private:
  void CheckDeath();
  // The steps both deaths share: guard, sound, soldier mode off, physics and movers off, blood.
  bool BeginDeath();
  void StopBody();
};

}  // namespace mc
