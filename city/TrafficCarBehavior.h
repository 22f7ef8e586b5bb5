// TrafficCarBehavior: the hostile-car trick: struck by the robot, a hostile car turns into the city's one
// traffic robot, which takes its place and fights. TrafficRobot switches that robot into its fight.
#pragma once

#include <cstdint>

#include "platform/math/Math.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class GameObject;

class TrafficCarBehavior : public Component {
 public:
  static constexpr float kDeactivateDelay = 0.9f;

  std::int32_t Randomizer = 0;
  Vec4 RobotMaterialColor{0.8f, 0.2f, 0.2f, 1.0f};
  bool Hostile = true;

  void OnStart() override;
  void ConvertToRobot();
  void DeactivateCar();
};

class TrafficRobot : public Component {
 public:
  static constexpr float kFightDelay = 0.95f;

  Ref<GameObject> EnemyRange;

  void OnEnable() override;
  // Once the player has died the robot stands down where it is, rather than shoving the body about.
  void OnUpdate() override;
  void FightMode();

 private:
  bool activated_once_ = false;
};

}  // namespace mc
