// RobotPowers: the player robot's special powers: the six one-shot powers with their animation states and
// effects, the tornado form with its spinning body, and their on-screen buttons and the tornado meter.
#pragma once

namespace mc {

class GameObject;
class RobotController;
class Scene;

namespace robot_powers {

// Base-layer states the powers cross-fade to.
inline constexpr const char* kPowerStates[] = {"HulkSmash", "RunSmash", "Shark", "Thunder", "Tornado", "SuperKick"};
inline constexpr float kTornadoMeter = 12.0f;  // seconds of tornado form from a full meter (less the 2 kept)

// Names of the objects this adds.
inline constexpr const char* kTornadoBody = "TornadoBody";
inline constexpr const char* kTornadoMeterName = "TornadoMeter";

}  // namespace robot_powers

// Adds the powers to a robot built by BuildRobot (after its combat): the abilities, appended to the
// controller's list, their effects, the tornado body, the super kick's hitbox on the right foot and the
// power states of its animator. Also reports the running powers to traces as "powers". A robot that
// already has them is left as it is.
void AddRobotPowers(Scene& scene, GameObject& robot, RobotController& controller);

// The power buttons and the tornado meter under `robot_controls`; `robot` must have had AddRobotPowers.
void AddRobotPowerControls(Scene& scene, GameObject& robot_controls, GameObject& robot);

}  // namespace mc
