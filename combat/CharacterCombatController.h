// CharacterCombatController: the simpler melee driver for characters wired to it in content. Holding the
// on-screen "MeeleButton" plays a four-step combo by animation triggers; animation events of the attack
// clips show and hide the strike volumes and the smash and energy-ball effects, which cost energy.
#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class Animator;
class BoxCollider;
class Collider;
class GameObject;
class KickDetector;
class SphereCollider;
class Transform;

class CharacterCombatController : public Component {
 public:
  static constexpr float kDefaultHoldTime = 0.81f;  // seconds held before the first attack
  static constexpr float kMoveHoldTime = 1.1f;      // seconds between further attacks while held
  static constexpr int kSmashEnergy = 50;           // a ground smash or an energy ball
  static constexpr float kJumpSmashTime = 0.75f;    // seconds the jump smash stays out

  Ref<Animator> AnimationController;  // of this object, found on creation
  Ref<BoxCollider> KickBoxCollider;
  Ref<SphereCollider> EnergyCollider;
  Ref<SphereCollider> SmashCollider;
  Ref<SphereCollider> PunchCollider, HighKickCollider, PunchBCollider, BigKickCollider;
  Ref<GameObject> GroundSmashParticles, EnergyBallParticles, JumpParticles;
  Ref<Transform> GroundSmashLocation;
  Ref<KickDetector> KickColliderDetector;
  // Wired by content, read by none of the operations.
  Ref<GameObject> CharacterCam, GunMuzzle, TargetLine, GunHit;
  bool Shoot = false, HoldMeele = false;

  int MeeleModifier = 0;  // the next combo step, 0..3
  float HoldTime = kDefaultHoldTime;

  void OnCreate() override;
  void OnUpdate() override;

  void MeeleAttack();
  void GroundSmash();
  void BlastAttack();
  void BeamAttack();
  void Kick();
  void FireBall();

  // Animation events of the attack clips.
  void ActivateKickCollider();
  void DeactivateKickCollider();
  void ActivatePunchCollider();
  void DeactivatePunchCollider();
  void ActivateHighKickCollider();
  void DeactivateHighKickCollider();
  void ActivatePunchBCollider();
  void DeactivatePunchBCollider();
  void ActivateBigKickCollider();
  void DeactivateBigKickCollider();
  void ActivateGroundSmash();
  void DeactivateGroundSmash();
  void ActivateJumpSmash();
  void DeactivateJumpSmash();
  void ActivateEnergyBall();
  void DeactivateEnergyBall();

 private:
  void SetTrigger(const char* name);

  float MoveHoldTime = kMoveHoldTime;
  float _HoldTime = kDefaultHoldTime;
};

}  // namespace mc
