// AggressiveHitDetector: one of a pair of street gangsters. Bumped by the player (or triggered by a
// script), it draws its gun, turns on the player and wakes its partner; both stay hostile for good.
#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class EnemyAIPre;
class GameObject;
class Transform;

class AggressiveHitDetector : public Component {
 public:
  bool CollisionDetected = false;
  Ref<AggressiveHitDetector> PairGangster;
  bool Dead = false;
  Ref<EnemyAIPre> EnemyIntelligence;
  Ref<Transform> GunHoldTransform;
  Ref<Transform> GunDrawTransform;  // the gun's local pose once drawn
  Ref<GameObject> CrossHair;
  Ref<GameObject> MapSprite;
  bool SupportEnemy = false;  // set by the partner that turned first; a supporter does not wake it back
  Ref<GameObject> DangerCanvas;

  void OnCollisionEnter(const Collision& collision) override;
  void ManualCollision();
  void ActivateAggressiveMode();
};

}  // namespace mc
