// RobotAnimator: the player robot's animation controller (parameters, base-layer states, clips with bone
// tracks and root-motion speeds). Combat content adds its own states and clip events to the same controller.
#pragma once

#include <memory>

namespace mc {

class AnimatorController;

namespace robot_anim {

// Base layer and its states.
inline constexpr const char* kBaseLayer = "Base";
inline constexpr const char* kIdle = "Idle";
inline constexpr const char* kLocomotion = "Locomotion";  // 1D blend on "moveAmount"
inline constexpr const char* kStrafe = "Strafe";          // 2D blend on "strafe" (x) and "forward" (y)
inline constexpr const char* kJump = "Jump";
inline constexpr const char* kFall = "Fall";
inline constexpr const char* kGlide = "Glide";
inline constexpr const char* kLand = "Land";
inline constexpr const char* kDeath = "Death";

// Root-motion speeds (m/s, forward unless said). The robot is 4.5 m tall with legs about 2 m long, so a
// walking step is about 1.5 m and its strides are slow and heavy: walking is quicker than a person's
// (2.2 against 1.4), running a jog for its size, and sprinting a charge that outpaces traffic in a street.
// The movement abilities scale these by their multipliers.
inline constexpr float kWalkSpeed = 2.2f;
inline constexpr float kRunSpeed = 5.0f;
inline constexpr float kSprintSpeed = 11.0f;
inline constexpr float kStrafeForwardSpeed = 2.0f;
inline constexpr float kStrafeBackSpeed = 1.6f;
inline constexpr float kStrafeSideSpeed = 1.8f;

// "moveAmount" thresholds of the locomotion blend: stick 0..1, plus 1.5 while sprinting.
inline constexpr float kIdleThreshold = 0.0f;
inline constexpr float kWalkThreshold = 1.0f;
inline constexpr float kRunThreshold = 1.5f;
inline constexpr float kSprintThreshold = 2.5f;

// Cycle lengths (seconds for two steps) and one-shot lengths.
inline constexpr float kIdleLength = 3.0f;
inline constexpr float kWalkCycle = 1.4f;
inline constexpr float kRunCycle = 0.95f;
inline constexpr float kSprintCycle = 0.75f;
inline constexpr float kJumpLength = 0.6f;
inline constexpr float kFallCycle = 0.8f;
inline constexpr float kGlideCycle = 1.2f;
inline constexpr float kLandLength = 0.5f;
inline constexpr float kDeathLength = 1.6f;

}  // namespace robot_anim

// A new controller each call; every robot animator in a scene may share one.
std::shared_ptr<AnimatorController> BuildRobotAnimatorController();

}  // namespace mc
