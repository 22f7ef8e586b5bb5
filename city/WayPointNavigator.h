// WayPointNavigator: walks or drives a member along its route: at each point reached it optionally takes a
// side route, steps to the next (or previous) point and sends the mover to a fresh lane point there.
#pragma once

#include <cstdint>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class CharacterNavigationController;
class WayPoint;

class WayPointNavigator : public Component {
 public:
  Ref<CharacterNavigationController> Controller;  // fetched on creation
  Ref<WayPoint> CurrentWayPoint;
  bool ShouldBranch = false;
  // Navigation-agent civilians are not part of the city's population: the kinematic mover is always used.
  bool HumanNavigator = false;
  std::int32_t Direction = 0;  // 0: NextWayPoint, 1: PreviousWayPoint, other: stay

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

  // Sends the mover to a fresh lane point of CurrentWayPoint.
  void UpdateDirection();

 private:
  void WarnOnce(const char* what);
  bool warned_ = false;
};

}  // namespace mc
