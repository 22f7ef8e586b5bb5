// CheckGrounded: the robot's ground sensor. Every physics step a short ray down from just above the root
// decides isGrounded and snaps the feet onto what it hits.
#pragma once

#include <cstdint>

#include "character/CharacterAbility.h"
#include "platform/runtime/Registries.h"

namespace mc {

class CheckGrounded : public CharacterAbility {
 public:
  static constexpr float kRayStartHeight = 0.1f;  // above the root, so ground at the feet is met

  bool isGrounded = false;
  std::uint32_t groundedLayerMask = kAllLayers;

  void FixedUpdateSteps() override;
  void UpdateAnimator() override;
  void OnDead() override {}
};

}  // namespace mc
