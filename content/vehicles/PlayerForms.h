// PlayerForms: the car, flying car and horse of the gameplay scene, their cameras, control panels and
// transformation button groups, and the transformation particles, all wired into GameManager. The three
// forms start hidden; the robot is the form at start.
#pragma once

#include "platform/math/Math.h"

namespace mc {

class GameManager;
class GameObject;
class Scene;

struct PlayerFormsTuning {
  static constexpr float kCarMass = 1200.0f;        // kg
  static constexpr float kCarWheelBase = 2.7f;      // metres between the axles
  static constexpr float kCarTrack = 1.95f;          // metres between left and right wheels
  static constexpr float kFlyingCarSpeedMax = 25.0f;
  static constexpr float kFlyingCarCruise = 10.0f;  // settingSpeed
  // Degrees per physics step at a full stick; with the levelling pull they settle at a climb of about 30
  // degrees and a bank of about 30, instead of looping.
  static constexpr float kFlyingCarPitchRate = 1.2f;
  static constexpr float kFlyingCarRollRate = 0.6f;
  static constexpr float kHorseSpeed = 9.0f;        // m/s at a full stick
  static constexpr float kHorseTurnSpeed = 1.2f;    // x 100 degrees per second at a full stick
};

// Needs the manager's AllControls (the interface) and the robot.
void AddPlayerForms(Scene& scene, GameManager& gm, GameObject& robot);

}  // namespace mc
