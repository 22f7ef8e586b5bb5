// StrafeMovementAbility: while aiming, firing the laser or in a custom action the robot faces the camera
// direction and the animation's root motion carries it.
#pragma once

#include "character/CharacterAbility.h"

namespace mc {

class StrafeMovementAbility : public CharacterAbility {
 public:
  float strafeSpeedMultiplier = 1.0f;
  float rotateSpeed = 8.0f;
  float forward = 0.0f;  // "Vertical"
  float strafe = 0.0f;   // "Horizontal"
  bool canStrafe = false;

  void FixedUpdateSteps() override;
  // Runs whatever isAbilityActive says.
  void UpdateAnimator() override;
  void OnAnimatorMoveStep() override;
  void OnDead() override {}
};

}  // namespace mc
