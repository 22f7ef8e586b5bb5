// JumpAbility: launches the robot upward on the jump button and drives the jump parameters.
#pragma once

#include "character/CharacterAbility.h"

namespace mc {

class JumpAbility : public CharacterAbility {
 public:
  static constexpr float k_Half = 0.5f;
  static constexpr float kTakeOffGroundCheckDistance = 0.1f;  // short, so the ground snap does not undo take-off

  float jumpPower = 6.0f;  // m/s upward at take-off
  float m_RunCycleLegOffset = 0.2f;
  float moveAmount = 0.0f;

  void FixedUpdateSteps() override;
  void UpdateAnimator() override;
  void Jump();
  void OnDead() override {}
};

}  // namespace mc
