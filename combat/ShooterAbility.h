// ShooterAbility: the robot's gun handling. Holding fire raises the equipped gun (after a short delay the
// first time, shorter after any later drop), aims it along the camera's line of sight, pulls the trigger
// at the gun's real-time rate, kicks it back, reloads through the animation's reload state, and bends the
// right hand and the head toward the aim point.
#pragma once

#include <cstdint>

#include "character/CharacterAbility.h"
#include "platform/math/Math.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Registries.h"

namespace mc {

enum class AvatarIKGoal;
class RangedWeapon;
class Transform;
class Weapon;

class ShooterAbility : public CharacterAbility {
 public:
  static constexpr float kFirstRaiseDelay = 0.3f;
  static constexpr float kRaiseDelay = 0.1f;      // after any drop of the aim
  static constexpr float kReleaseGrace = 0.2f;    // a shorter release keeps the gun up
  static constexpr float kAimRayLength = 100.0f;  // a camera ray hit nearer than this is the aim point
  static constexpr float kAimFarPoint = 200.0f;
  static constexpr float kRecoilRate = 8.0f;      // a kick lasts 1/8 s
  static constexpr float kPivotTurnRate = 15.0f;

  Ref<RangedWeapon> currentWeapon;  // in hand and shown
  Ref<RangedWeapon> backUpWeapon;   // equipped, kept while hidden
  bool isAiming = false;
  bool attackInput = false;
  bool isWeaponActive = false;
  bool canShoot = false;
  bool debugAim = false;
  bool showHideWeapon = true;
  bool isReloading = false;
  Vec3 aimPos{0.0f};
  // What the camera's aim ray sees (content): the robot's own layer is left out.
  std::uint32_t aimLayers = kAllLayers & ~(1u << 2);
  // Lock-on (content; a range of 0 turns it off): when the crosshair is on nothing hitable, the gun takes
  // the nearest lock-on target tagged "Enemy" within the range and the cone in front of the robot, aiming
  // at its chest. A giant robot's crosshair otherwise passes over the heads of soldiers at its feet.
  float lockOnRange = 0.0f;
  float lockOnCosine = 0.94f;   // about 20 degrees either side of the robot's facing
  float lockOnHeight = 1.1f;    // metres above the target's position

  ~ShooterAbility() override;

  void InitAbility(RobotController& controller) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void FixedUpdateSteps() override;
  void UpdateSteps() override;
  void UpdateAnimator() override;
  void OnAnimatorMoveStep() override;
  void OnAnimationIKUpdateStep() override;
  void OnDead() override;

  void OnEquipWeapon(Weapon* weapon);
  void ShowHideWeapon(bool val);
  bool CanShowWeapon() const;
  void Shoot();
  void RecoilAnim();
  void RecoilUpdate();
  void ReloadWeaponRequest();
  void ReloadingComplete();
  void UpdateLookTarget();
  void UpdateIK(AvatarIKGoal goal, Transform& target, float weight);
  void UpdateLookAt();
  void HandlePivot();

  float DelayAimToShot() const { return delayAimToShot; }
  Transform* AimPivot() const;
  Transform* RightHandTarget() const;

 private:
  void DropAim();
  void UnsubscribeEquip();

  bool recoilIsInit = false;
  float recoilT = 0.0f;
  Vec3 basePosition{0.0f}, baseRotation{0.0f};
  Vec3 offsetRotation{0.0f}, offsetPosition{0.0f};
  Ref<Transform> shoulder;
  Ref<Transform> rh_Target;
  Vec3 lh_Target{0.0f};
  Ref<Transform> aimPivot;
  float delayAimToShot = kFirstRaiseDelay;
  bool equip_subscribed_ = false;
  bool show_subscribed_ = false;
};

}  // namespace mc
