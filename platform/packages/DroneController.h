// DroneController: the drone controller package's hovering drone. Its feed inputs (each 0..1, set every
// frame by whoever flies it) push it forward, back, sideways, up and down and turn it; with nothing fed it
// holds its height and drifts to a stop. DronePropellers spins the rotor objects with the drone's effort.
#pragma once

#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class RigidBody;

class DroneController : public Component {
 public:
  float forward = 0.0f, backward = 0.0f, leftward = 0.0f, rightward = 0.0f;
  float upward = 0.0f, downward = 0.0f, rotateLeft = 0.0f, rotateRight = 0.0f;

  float moveSpeed = 8.0f;    // m/s at a full feed
  float climbSpeed = 4.0f;   // m/s
  float turnSpeed = 90.0f;   // degrees per second
  float response = 3.0f;     // how fast the velocity follows the feed, per second

  // 0..1: how hard the rotors work this step.
  float Effort() const { return effort_; }

  void OnStart() override;
  void OnPhysicsStep() override;

 private:
  Ref<RigidBody> body_;
  float effort_ = 0.0f;
};

class DronePropellers : public Component {
 public:
  Ref<DroneController> drone;
  std::vector<Ref<Transform>> propellers;
  float idleSpeed = 720.0f;  // degrees per second while hovering
  float fullSpeed = 2160.0f;

  void OnUpdate() override;
};

}  // namespace mc
