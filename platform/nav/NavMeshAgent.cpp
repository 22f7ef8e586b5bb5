// NavMeshAgent: the agent's view of its state in the NavMeshSystem's crowd.
#include "platform/nav/NavMeshAgent.h"

#include <DetourCrowd.h>

#include "platform/nav/NavMeshSystem.h"
#include "platform/runtime/Engine.h"

namespace mc {

// Connects a component to the engine's NavMeshSystem and answers questions about its movement.
// Enabling looks up the system and registers; disabling unregisters but keeps the pointer.
// Requests are forwarded to the system, while queries read the live crowd agent together with the
// flags has_destination_ and arrived_. Every query copes with having no system or no crowd agent.
void NavMeshAgent::OnEnable() {
  system_ = GetEngine().GetSystem<NavMeshSystem>();
  if (!system_) {
    if (!missing_system_logged_)
      GetLog().Warning("NavMeshAgent on '" + Owner().Name() + "': the engine has no NavMeshSystem");
    // Remembered across enables, so an object that is switched on and off repeatedly warns once.
    missing_system_logged_ = true;
    return;
  }
  system_->Register(*this);
}

void NavMeshAgent::OnDisable() {
  if (system_) system_->Unregister(*this);
}

bool NavMeshAgent::SetDestination(const Vec3& point) {
  if (!system_) {
    if (!failure_logged_)
      GetLog().Warning("NavMeshAgent on '" + Owner().Name() + "': SetDestination failed, no NavMeshSystem");
    failure_logged_ = true;
    return false;
  }
  return system_->RequestDestination(*this, point, false);
}

bool NavMeshAgent::IsOnNavMesh() const {
  if (!system_ || !registered_) return false;
  system_->EnsureBaked();
  const dtCrowdAgent* ca = system_->CrowdAgent(*this);
  return ca && ca->state == DT_CROWDAGENT_STATE_WALKING;
}

bool NavMeshAgent::PathPending() const {
  // Arrival ends the pending state even though the destination is kept.
  if (!system_ || !has_destination_ || arrived_) return false;
  const dtCrowdAgent* ca = system_->CrowdAgent(*this);
  return ca && (ca->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
                ca->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                ca->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH);
}

bool NavMeshAgent::HasPath() const {
  if (!system_ || !has_destination_) return false;
  // An arrived agent still counts as having a path, whatever the crowd agent's target state is.
  if (arrived_) return true;
  const dtCrowdAgent* ca = system_->CrowdAgent(*this);
  // While the full path is still being searched the agent already walks a first stretch of it.
  return ca && (ca->targetState == DT_CROWDAGENT_TARGET_VALID ||
                ((ca->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                  ca->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH) &&
                 ca->corridor.getPathCount() > 0));
}

NavPathStatus NavMeshAgent::PathStatus() const {
  if (!HasPath()) return NavPathStatus::Invalid;
  // Must come before the crowd lookup: for an arrived agent HasPath does not check that a crowd
  // agent exists.
  if (arrived_) return arrived_status_;
  const dtCrowdAgent* ca = system_->CrowdAgent(*this);
  // No null test is needed, because HasPath has just found this agent. Complete requires the
  // corridor to end on the target's polygon and Detour not to have marked the path partial; a
  // first stretch that stops short is therefore Partial.
  return ca->corridor.getLastPoly() == ca->targetRef && !ca->partial ? NavPathStatus::Complete
                                                                      : NavPathStatus::Partial;
}

float NavMeshAgent::RemainingDistance() const { return system_ ? system_->RemainingDistance(*this) : 0.0f; }

Vec3 NavMeshAgent::Velocity() const {
  const dtCrowdAgent* ca = system_ ? system_->CrowdAgent(*this) : nullptr;
  return ca ? Vec3(ca->vel[0], ca->vel[1], ca->vel[2]) : Vec3(0.0f);
}

Vec3 NavMeshAgent::NextPosition() const {
  const dtCrowdAgent* ca = system_ ? system_->CrowdAgent(*this) : nullptr;
  // Without a crowd agent the object's own position stands in, so callers get a usable point.
  return ca ? Vec3(ca->npos[0], ca->npos[1], ca->npos[2]) : GetTransform().Position();
}

bool NavMeshAgent::Warp(const Vec3& point) { return system_ && system_->WarpAgent(*this, point); }

void NavMeshAgent::ResetPath() {
  if (system_) system_->ResetAgentPath(*this);
}

}  // namespace mc
