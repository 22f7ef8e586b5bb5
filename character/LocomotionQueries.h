// Downward ray queries the locomotion abilities share; the robot's own volumes never count as ground.
#pragma once

#include <cstdint>

#include "platform/math/Math.h"
#include "platform/physics/RaycastHit.h"

namespace mc {

class RobotController;

namespace locomotion {

// Nearest solid volume straight down from origin within distance, skipping trigger volumes and the
// robot's own body. False without a physics world.
bool GroundRay(RobotController& controller, const Vec3& origin, float distance, std::uint32_t mask, RaycastHit& hit);

// True when nothing but trigger volumes (or the robot itself) lies straight down from origin within
// distance.
bool OnlyTriggersBelow(RobotController& controller, const Vec3& origin, float distance, std::uint32_t mask);

}  // namespace locomotion
}  // namespace mc
