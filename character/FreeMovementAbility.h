// FreeMovementAbility: turns the robot toward the stick direction and moves it by the animation's own root
// motion, scaled by one multiplier.
#pragma once

#include "character/CharacterAbility.h"
#include "platform/runtime/Ref.h"

namespace mc {

class GameObject;

class FreeMovementAbility : public CharacterAbility {
 public:
  static constexpr float kSprintRotateSpeed = 15.0f;

  float freeMoveMultiplier = 1.0f;
  float sprintAddition = 1.5f;
  float rotateSpeed = 8.0f;  // slerp factor per second
  float moveAmount = 0.0f;   // stick amount of this step plus the sprint addition, 0..2.5
  float tornadoMovement = 1.0f;
  Ref<GameObject> sprintParticles;  // shown while moveAmount > 1

  void FixedUpdateSteps() override;
  void UpdateAnimator() override;
  // Runs whatever isAbilityActive says.
  void OnAnimatorMoveStep() override;
  void OnDead() override {}
};

}  // namespace mc
