// CarArtificialIntelligence: a traffic car's sensor. It holds the car for the player (braking, brake lights
// and a honk every second stop) and holds any car that drives into its volume behind this one, so traffic
// queues; a wrecked car's sensor lets go and switches off.
#pragma once

#include <cstdint>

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

class TrafficCarWheelRotator : public Component {
 public:
  Ref<GameObject> Wheels[4];
  float CarWheelSpeed = 360.0f;
  bool WheelStop = false;

  void OnUpdate() override;
  void ToggleWheelPower(bool Switch) { WheelStop = !Switch; }

 private:
  bool has_spin_ = false;
  float spin_step_ = 0.0f;  // the step spin_ turns by
  Quat spin_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace mc
