// CarArtificialIntelligence: the hold for the player and for the car behind; the wheels.
#include "city/CarArtificialIntelligence.h"

#include "city/CharacterNavigationController.h"
#include "core/GameManager.h"
#include "frontend/SoundManager.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"

namespace mc {

void CarArtificialIntelligence::OnCreate() {
  if (auto* mover = Owner().GetComponentInParent<CharacterNavigationController>(true)) Controller = RefOf(*mover);
  if (auto* wheels = Owner().GetComponentInParent<TrafficCarWheelRotator>(true)) WheelController = RefOf(*wheels);
}

void CarArtificialIntelligence::OnStart() { Randomizer = GetRandom().Range(0, 2); }

void CarArtificialIntelligence::OnUpdate() {
  // A wreck's sensor holds nothing and lights nothing (the robot standing by would light its brake lights
  // again otherwise).
  if (IsWrecked) return;
  GameManager* gm = GameManager::Instance.Get();
  GameObject* player = gm ? gm->ActivePlayer.Get() : nullptr;
  bool player_near = false;
  if (player) {
    const Vec3 d = player->GetTransform().Position() - GetTransform().Position();
    player_near = Dot(d, d) < StoppingDistance * StoppingDistance;
  }
  // Driving on or standing in a queue changes nothing: the mover and the wheels (each a handle to check)
  // are read only when the car stops or goes.
  const bool hold = player_near || OtherCarDetected;
  if (hold == Stop) return;
  CharacterNavigationController* mover = Controller.Get();
  TrafficCarWheelRotator* wheels = WheelController.Get();
  if (hold) {
    if (mover) {
      mover->Brakes();
      mover->HurdleAhead = true;
    }
    if (wheels) wheels->ToggleWheelPower(false);
    Stop = true;
    if (player_near) {
      if (Randomizer == 0)
        if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlayCarHornSound();
      Randomizer = Randomizer == 0 ? 1 : 0;
      if (GameObject* lights = BrakeLights.Get()) lights->SetActive(true);
    }
  } else {
    if (mover) mover->HurdleAhead = false;
    if (GameObject* lights = BrakeLights.Get()) lights->SetActive(false);
    if (wheels && mover && mover->EngineRunning) wheels->ToggleWheelPower(true);
    Stop = false;
  }
}

CarArtificialIntelligence* CarArtificialIntelligence::SensorOf(GameObject& car) {
  const auto& children = car.GetTransform().Children();
  if (children.size() <= static_cast<size_t>(kSensorChild)) {
    static bool warned = false;
    if (!warned) {
      warned = true;
      car.GetEngine().GetLog().Warning("CarArtificialIntelligence: " + car.Name() + " has no sensor child");
    }
    return nullptr;
  }
  return children[kSensorChild]->Owner().GetComponent<CarArtificialIntelligence>();
}

bool CarArtificialIntelligence::Acts(const Collider& other) const {
  const Transform* own_car = GetTransform().Parent();
  return Owner().CompareTag("CarAI") && other.Owner().CompareTag("TrafficCar") &&
         !(own_car && &other.Owner() == &own_car->Owner());
}

void CarArtificialIntelligence::OnTriggerStay(Collider& other) {
  if (!Acts(other)) return;
  CarArtificialIntelligence* behind = SensorOf(other.Owner());
  if (!behind) return;
  if (IsWrecked) {
    behind->OtherCarDetected = false;
    Owner().SetActive(false);
    return;
  }
  behind->OtherCarDetected = true;
}

void CarArtificialIntelligence::OnTriggerExit(Collider& other) {
  if (!Acts(other)) return;
  if (CarArtificialIntelligence* behind = SensorOf(other.Owner())) behind->OtherCarDetected = false;
}

void CarArtificialIntelligence::TurnOffRadar() {
  Stop = false;
  OtherCarDetected = false;
  IsWrecked = true;
}

void TrafficCarWheelRotator::OnUpdate() {
  if (WheelStop) return;
  const float step = CarWheelSpeed * GetTime().DeltaTime();
  // The frame's turn is the same for the four wheels, and from frame to frame while the frame time holds.
  if (!has_spin_ || step != spin_step_) {
    has_spin_ = true;
    spin_step_ = step;
    spin_ = Euler(step, 0.0f, 0.0f);
  }
  for (const Ref<GameObject>& wheel : Wheels)
    if (GameObject* w = wheel.Get()) {
      Transform& t = w->GetTransform();
      t.SetLocalRotation(t.LocalRotation() * spin_);
    }
}

}  // namespace mc
