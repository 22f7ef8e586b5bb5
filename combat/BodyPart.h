// BodyPart: names the limb hitbox an attack animation switches on or off.
#pragma once

#include <cstdint>

namespace mc {

enum class BodyPart : std::int32_t {
  LeftLeg = 0,
  RightLeg = 1,
  LeftHand = 2,
  RightHand = 3,
};

}  // namespace mc
