// Small value types of the physics layer: force modes, body constraint flags and the trigger rule of queries.
#pragma once

#include <cstdint>

namespace mc {

// How a force or torque changes a body. Force and Acceleration act over the next physics step;
// Impulse and VelocityChange change the velocity at once.
enum class ForceMode {
  Force,           // newtons (newton-metres), scaled by mass (inertia) and the step
  Acceleration,    // metres (radians) per second squared, mass ignored
  Impulse,         // newton-seconds, scaled by mass (inertia)
  VelocityChange,  // metres (radians) per second, mass ignored
};

// Axes of a body that the solver may not move or turn, in world axes.
enum class BodyConstraints : std::uint32_t {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
  FreezeAll = FreezePosition | FreezeRotation,
};

constexpr BodyConstraints operator|(BodyConstraints a, BodyConstraints b) {
  return static_cast<BodyConstraints>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr BodyConstraints operator&(BodyConstraints a, BodyConstraints b) {
  return static_cast<BodyConstraints>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
constexpr BodyConstraints operator~(BodyConstraints a) {
  return static_cast<BodyConstraints>(~static_cast<std::uint32_t>(a) &
                                      static_cast<std::uint32_t>(BodyConstraints::FreezeAll));
}
constexpr bool HasAny(BodyConstraints set, BodyConstraints flags) { return (set & flags) != BodyConstraints::None; }

// Whether a query reports trigger volumes.
enum class QueryTriggers { Ignore, Collide };

// Queries without a length reach this far (metres).
inline constexpr float kMaxQueryDistance = 100000.0f;

}  // namespace mc
