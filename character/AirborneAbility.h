// AirborneAbility: extra gravity while the robot is in the air, and the glide that starts when it falls
// fast with enough free height below.
#pragma once

#include <cstdint>

#include "character/CharacterAbility.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Registries.h"

namespace mc {

class GameObject;

class AirborneAbility : public CharacterAbility {
 public:
  static constexpr float kRayStartHeight = 0.1f;
  static constexpr float kRisingGroundCheckDistance = 0.01f;
  static constexpr float kRisingSpeed = 0.1f;  // m/s upward above which the robot counts as rising

  float fallToGlideSpeed = 10.0f;   // m/s downward
  float m_GravityMultiplier = 2.0f;  // total gravity in the air, in world gravities
  std::uint32_t groundCheckLayerMask = kAllLayers;
  float minHeightForGlide = 5.0f;  // m
  bool isGliding = false;
  Ref<GameObject> particles;  // shown while gliding

  void FixedUpdateSteps() override;
  void UpdateAnimator() override;
  void SetGliding(bool gliding);
  void OnDead() override {}

 private:
  bool HasRoomToGlide() const;
};

}  // namespace mc
