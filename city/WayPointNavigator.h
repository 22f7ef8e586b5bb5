// WayPointNavigator: walks or drives a member along its route: at each point reached it optionally takes a
// side route, steps to the next (or previous) point and sends the mover to a fresh lane point there.
#pragma once

#include <cstdint>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class CharacterNavigationController;
class CivilianAI;
class WayPoint;

class WayPointNavigator : public Component {
 public:
  Ref<CharacterNavigationController> Controller;  // fetched on creation when HumanNavigator is false
  Ref<WayPoint> CurrentWayPoint;
  bool ShouldBranch = false;
  Ref<CivilianAI> HumanAIAgent;  // fetched on creation when HumanNavigator is true
  bool HumanNavigator = false;   // drives a navigation-agent civilian instead of the kinematic mover
  std::int32_t Direction = 0;  // 0: NextWayPoint, 1: PreviousWayPoint, other: stay

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

  // Sends the mover to a fresh lane point of CurrentWayPoint.
  void UpdateDirection();

 private:
  void WarnOnce(const char* what);
  bool MoverReached() const;
  void WaitForMover();
  void SendMover(const WayPoint& point);
  bool warned_ = false;
};

}  // namespace mc
