// WayPointNavigator: branch, step, send.
#include "city/WayPointNavigator.h"

#include <string>

#include "city/CharacterNavigationController.h"
#include "city/CivilianAI.h"
#include "city/WayPoint.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Random.h"

namespace mc {

void WayPointNavigator::OnCreate() {
  if (HumanNavigator) {
    if (CivilianAI* walker = GetComponent<CivilianAI>()) HumanAIAgent = RefOf(*walker);
  } else if (CharacterNavigationController* mover = GetComponent<CharacterNavigationController>()) {
    Controller = RefOf(*mover);
  }
}

bool WayPointNavigator::MoverReached() const {
  if (HumanNavigator) {
    const CivilianAI* walker = HumanAIAgent.Get();
    return walker && walker->ReachedDestination;
  }
  const CharacterNavigationController* mover = Controller.Get();
  return mover && mover->ReachedDestination;
}

// Until the mover arrives the hook has nothing to do: it leaves the frame's pass and the arrival puts it
// back. Without a mover nothing can ever arrive.
void WayPointNavigator::WaitForMover() {
  PauseHook(kHookUpdate);
  if (HumanNavigator) {
    if (CivilianAI* walker = HumanAIAgent.Get()) walker->WakeOnArrival(*this);
  } else if (CharacterNavigationController* mover = Controller.Get()) {
    mover->WakeOnArrival(*this);
  }
}

void WayPointNavigator::SendMover(const WayPoint& point) {
  if (HumanNavigator) {
    if (CivilianAI* walker = HumanAIAgent.Get()) walker->SetDestination(point.GetPosition());
  } else if (CharacterNavigationController* mover = Controller.Get()) {
    mover->SetDestination(point.GetPosition());
  }
}

void WayPointNavigator::OnStart() { UpdateDirection(); }

void WayPointNavigator::UpdateDirection() {
  if (WayPoint* point = CurrentWayPoint.Get()) SendMover(*point);
}

void WayPointNavigator::WarnOnce(const char* what) {
  if (warned_) return;
  warned_ = true;
  GetLog().Warning(std::string("WayPointNavigator: ") + what + " on " + Owner().Name() + "; it stays where it is");
}

void WayPointNavigator::OnUpdate() {
  // Mostly the mover is still on its way: that is asked first, the point (a handle to check) after.
  if (!MoverReached()) {
    WaitForMover();
    return;
  }
  WayPoint* point = CurrentWayPoint.Get();
  if (!point) return;
  if (ShouldBranch) {
    const int count = static_cast<int>(point->Branches.size());
    if (count == 0) {
      WarnOnce("a branching member reached a point without branches");
    } else {
      // Every branch but the last may be taken (the only one when there is just one).
      const int pick = count == 1 ? 0 : GetRandom().Range(0, count - 1);
      if (WayPoint* branch = point->Branches[static_cast<size_t>(pick)].Get()) point = branch;
    }
  }
  WayPoint* next = point;
  if (Direction == 0) {
    next = point->NextWayPoint.Get();
  } else if (Direction == 1) {
    next = point->PreviousWayPoint.Get();
  }
  if (!next) {
    CurrentWayPoint = RefOf(*point);
    WarnOnce("the route ends (missing neighbour)");
    return;
  }
  CurrentWayPoint = RefOf(*next);
  SendMover(*next);
}

}  // namespace mc
