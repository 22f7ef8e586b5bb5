// CarArtificialIntelligence: a traffic car's sensor. It holds the car for the player (braking, brake lights
// and a honk every second stop) and holds any car that drives into its volume behind this one, so traffic
// queues; a wrecked car's sensor lets go and switches off.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Math.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class CharacterNavigationController;
class GameObject;
class TrafficCarWheelRotator;

class CarArtificialIntelligence : public Component {
 public:
  static constexpr int kSensorChild = 5;  // a car's sensor is its sixth child

  float StoppingDistance = 9.0f;
  Ref<CharacterNavigationController> Controller;
  Ref<TrafficCarWheelRotator> WheelController;
  bool Stop = false;
  bool OtherCarDetected = false;
  bool IsWrecked = false;
  Ref<GameObject> BrakeLights;
  std::int32_t Randomizer = 0;

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  void TurnOffRadar();

  // The sensor of a car: the component on its sixth child; none (logged once) when the car has fewer.
  static CarArtificialIntelligence* SensorOf(GameObject& car);

 private:
  bool Acts(const Collider& other) const;
};

// Turns the four wheels while the car drives. The turn is only for the eye (nothing else reads a wheel's
// rotation), so while no camera could see the car it is owed rather than given, and paid in full, turn by
// turn, before a camera sees the wheels again.
class TrafficCarWheelRotator : public Component {
 public:
  // Owed turns replayed one by one when the car comes into view; an absence longer than this comes back as
  // one turn by the whole angle (the same wheel position to a float's rounding), so a long absence costs
  // no more than a short one.
  static constexpr int kExactCatchUpTurns = 600;
  // What could be seen this frame: around the car (its wheels lie well within this many metres of it) and,
  // as a share of its distance, for a camera turning or moving later in the frame.
  static constexpr float kWheelReach = 6.0f;
  static constexpr float kViewSlackPerMetre = 0.2f;

  Ref<GameObject> Wheels[4];
  float CarWheelSpeed = 360.0f;
  bool WheelStop = false;

  void OnUpdate() override;
  // Stopped wheels with no turns owed have nothing to do: the hook leaves the frame's pass until power returns.
  void ToggleWheelPower(bool Switch) {
    WheelStop = !Switch;
    if (Switch) ResumeHook(kHookUpdate);
  }

  // Turns not yet given to the wheels (none while a camera can see the car).
  int OwedTurns() const;

 private:
  struct OwedRun {
    float step;  // degrees per turn
    int turns;
  };
  bool MaySeeWheels();
  void Owe(float step);
  void PayOwedTurns();
  void TurnWheels(const Quat& spin);

  bool has_spin_ = false;
  float spin_step_ = 0.0f;  // the step spin_ turns by
  Quat spin_{1.0f, 0.0f, 0.0f, 0.0f};
  std::vector<OwedRun> owed_;  // oldest first
  int owed_turns_ = 0;         // in owed_
  double owed_degrees_ = 0.0;  // beyond kExactCatchUpTurns, before owed_
  bool wheel_layers_read_ = false;
  std::uint32_t wheel_layers_ = 0;  // the layers of the wheels' parts (what a camera must see to draw them)
};

}  // namespace mc
