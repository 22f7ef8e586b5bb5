// HandleGamePlayButtons: shows the robot's ability, flight and rope buttons that fit what it is doing now.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Registries.h"

namespace mc {

class GameObject;
class RobotController;
class Transform;

class HandleGamePlayButtons : public Component {
 public:
  static constexpr float kDefaultRopeDistance = 250.0f;

  std::vector<Ref<GameObject>> abilitiesButtons;
  std::vector<Ref<GameObject>> flyingButton;
  Ref<GameObject> ropeButton;
  Ref<Transform> camera;  // the gameplay camera; the rope ray leaves along its forward
  std::uint32_t ropeLayerMask = kAllLayers;
  float maxDisance = kDefaultRopeDistance;  // metres
  Ref<RobotController> ropeHeroController;

  void OnStart() override;
  void OnUpdate() override;

 private:
  // Whether the camera looks at something a rope can catch.
  bool RopeTargetAhead();
};

}  // namespace mc
