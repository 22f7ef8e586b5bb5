// NavMeshSystem agents: the Detour crowd, placing agents on the mesh, destinations, arrival and the step
// that writes agent poses back to their objects.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/DetourHandles.h"
#include "platform/nav/NavMeshSystem.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"

namespace mc {
namespace {

constexpr float kArriveTolerance = 0.05f;  // an agent with stopping distance 0 stops this close
// A partial path's end counts as reached once the agent has stood there this long: by then the crowd
// has re-planned (it does so after a second near a partial end) and found nothing closer.
constexpr float kPartialEndSettle = 1.5f;
constexpr float kMovedTolerance = 1e-3f;  // the object was moved by someone else
constexpr float kMinTurnSpeed = 0.1f;     // slower than this the agent keeps its heading
constexpr float kBrakeShare = 0.8f;       // of the acceleration, used to brake before the destination
constexpr int kMaxRemainingCorners = 256;
// Two agents meeting head-on at a corner can hold each other up for minutes: velocity sampling keeps
// choosing to wait. An agent that has crept along for a while drops avoidance briefly and walks its
// path, while its neighbours keep avoiding and step aside.
constexpr float kJamSpeedFraction = 0.1f;
constexpr float kJamTime = 1.0f;
constexpr float kUnjamTime = 1.0f;
// In a crush (an agent with this many neighbours, the most the crowd tracks less one) the velocity samples
// are refined once instead of twice: half the samples, each tested against every neighbour, where the
// neighbours leave little room to choose anyway. The agent goes back to the full set once it has this few.
constexpr int kDenseNeighbours = 5;
constexpr int kSparseNeighbours = 3;
constexpr int kDenseAvoidance = 1;  // the crowd's avoidance setting for agents in a crush

bool IsPending(unsigned char state) {
  return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool ReachesTarget(const dtCrowdAgent& ca) { return ca.corridor.getLastPoly() == ca.targetRef; }

// Path length to the end of the corridor, from the corners the crowd found this step; infinity when the
// end is beyond the corners it looked at.
float DistanceToGoal(const dtCrowdAgent& ca) {
  Vec3 prev = ToVec(ca.npos);
  if (ca.ncorners == 0) return Distance(prev, ToVec(ca.corridor.getTarget()));
  if (!(ca.cornerFlags[ca.ncorners - 1] & DT_STRAIGHTPATH_END)) return INFINITY;
  float d = 0.0f;
  for (int i = 0; i < ca.ncorners; ++i) {
    Vec3 c = ToVec(&ca.cornerVerts[3 * i]);
    d += Distance(prev, c);
    prev = c;
  }
  return d;
}

Vec3 PlacementExtents(const NavMeshAgent& a) {
  float across = std::max(1.0f, a.radius * 2.0f);
  return Vec3(across, std::max(1.0f, a.height), across);
}

void FillParams(NavMeshAgent& a, float max_speed, bool avoidance, bool dense, int slot, dtCrowdAgentParams& p) {
  std::memset(&p, 0, sizeof(p));
  p.radius = std::max(a.radius, 0.05f);
  p.height = std::max(a.height, 0.1f);
  p.maxAcceleration = std::max(a.acceleration, 0.0f);
  p.maxSpeed = std::max(max_speed, 0.0f);
  p.collisionQueryRange = p.radius * 12.0f;
  p.pathOptimizationRange = p.radius * 30.0f;
  p.separationWeight = 2.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
  if (avoidance) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
  p.obstacleAvoidanceType = dense ? kDenseAvoidance : 0;
  p.queryFilterType = static_cast<unsigned char>(slot);
  p.userData = &a;
}

}  // namespace

bool NavMeshSystem::InitCrowd(int capacity) {
  if (!mesh_) return false;
  std::vector<std::pair<NavMeshAgent*, Vec3>> keep;
  for (NavMeshAgent* agent : agents_) {
    if (const dtCrowdAgent* ca = CrowdAgent(*agent)) keep.emplace_back(agent, ToVec(ca->npos));
    agent->crowd_index_ = -1;
  }
  if (!crowd_) crowd_.reset(dtAllocCrowd());
  if (!crowd_ || !crowd_->init(capacity, settings_.crowd_max_agent_radius, mesh_.get())) {
    engine_.GetLog().Error("NavMesh: the crowd could not be initialised for " + std::to_string(capacity) + " agents");
    crowd_.reset();
    crowd_capacity_ = 0;
    return false;
  }
  crowd_capacity_ = capacity;
  dtObstacleAvoidanceParams avoid = *crowd_->getObstacleAvoidanceParams(0);
  avoid.velBias = 0.5f;
  avoid.adaptiveDivs = 5;
  avoid.adaptiveRings = 2;
  avoid.adaptiveDepth = 2;
  crowd_->setObstacleAvoidanceParams(0, &avoid);
  avoid.adaptiveDepth = 1;
  crowd_->setObstacleAvoidanceParams(kDenseAvoidance, &avoid);
  filter_masks_.assign(1, kAllNavAreas);
  RefreshCrowdFilters();
  for (auto& [agent, position] : keep) Place(*agent, position, true);
  return true;
}

void NavMeshSystem::RefreshCrowdFilters() {
  if (!crowd_) return;
  for (size_t i = 0; i < filter_masks_.size(); ++i)
    ApplyCostsToFilter(*crowd_->getEditableFilter(static_cast<int>(i)), filter_masks_[i]);
}

int NavMeshSystem::FilterSlot(NavAreaMask mask) {
  for (size_t i = 0; i < filter_masks_.size(); ++i)
    if (filter_masks_[i] == mask) return static_cast<int>(i);
  if (filter_masks_.size() >= DT_CROWD_MAX_QUERY_FILTER_TYPE) {
    if (!filters_full_logged_)
      engine_.GetLog().Warning("NavMesh: more than " + std::to_string(DT_CROWD_MAX_QUERY_FILTER_TYPE) +
                               " different agent area masks; extra agents walk all areas");
    filters_full_logged_ = true;
    return 0;
  }
  filter_masks_.push_back(mask);
  ApplyCostsToFilter(*crowd_->getEditableFilter(static_cast<int>(filter_masks_.size() - 1)), mask);
  return static_cast<int>(filter_masks_.size() - 1);
}

const dtCrowdAgent* NavMeshSystem::CrowdAgent(const NavMeshAgent& agent) const {
  if (!crowd_ || agent.crowd_index_ < 0) return nullptr;
  const dtCrowdAgent* ca = crowd_.get()->getAgent(agent.crowd_index_);
  return ca && ca->active ? ca : nullptr;
}

int NavMeshSystem::AgentsOnMesh() const {
  int n = 0;
  for (NavMeshAgent* agent : agents_)
    if (const dtCrowdAgent* ca = CrowdAgent(*agent); ca && ca->state == DT_CROWDAGENT_STATE_WALKING) ++n;
  return n;
}

void NavMeshSystem::Register(NavMeshAgent& agent) {
  if (agent.registered_) return;
  agent.registered_ = true;
  agent.has_destination_ = false;
  agent.arrived_ = false;
  agents_.push_back(&agent);
  if (!needs_bake_ && crowd_) Place(agent, agent.GetTransform().Position(), false);
}

void NavMeshSystem::Unregister(NavMeshAgent& agent) {
  if (!agent.registered_) return;
  RemoveFromCrowd(agent);
  std::erase(agents_, &agent);
  agent.registered_ = false;
  agent.has_destination_ = false;
  agent.arrived_ = false;
}

void NavMeshSystem::RemoveFromCrowd(NavMeshAgent& agent) {
  if (crowd_ && agent.crowd_index_ >= 0) crowd_->removeAgent(agent.crowd_index_);
  agent.crowd_index_ = -1;
}

bool NavMeshSystem::Place(NavMeshAgent& agent, const Vec3& near, bool keep_destination) {
  if (!crowd_ || !query_) return false;
  const int slot = FilterSlot(agent.area_mask);
  Vec3 at;
  if (!FindNearest(near, PlacementExtents(agent), crowd_->getFilter(slot), at)) return false;
  dtCrowdAgentParams params;
  FillParams(agent, agent.speed, true, false, slot, params);
  int index = crowd_->addAgent(&at.x, &params);
  if (index < 0) {
    if (!InitCrowd(crowd_capacity_ * 2)) return false;
    index = crowd_->addAgent(&at.x, &params);
    if (index < 0) return false;
  }
  agent.crowd_index_ = index;
  agent.filter_slot_ = slot;
  agent.applied_speed_ = params.maxSpeed;
  agent.applied_acceleration_ = agent.acceleration;
  agent.applied_radius_ = agent.radius;
  agent.applied_height_ = agent.height;
  agent.applied_avoidance_ = true;
  agent.applied_dense_ = false;
  EndAgentFailures(agent);
  agent.at_partial_end_time_ = 0.0f;
  agent.jam_time_ = 0.0f;
  agent.jam_anchor_ = at;
  agent.unjam_time_ = 0.0f;
  if (agent.update_position) agent.GetTransform().SetPosition(at);
  agent.last_written_ = agent.GetTransform().Position();

  if (!keep_destination || !agent.has_destination_) {
    agent.has_destination_ = false;
    agent.arrived_ = false;
  } else if (!agent.arrived_) {
    agent.has_destination_ = false;
    RequestDestination(agent, agent.destination_, true);
  }
  return true;
}

// The end of a run of failures: one line with how many there were, when more than the one logged.
void NavMeshSystem::EndAgentFailures(NavMeshAgent& agent) {
  if (agent.failures_ > 1)
    engine_.GetLog().Info("NavMeshAgent on '" + agent.Owner().Name() + "': SetDestination works again after " +
                          std::to_string(agent.failures_) + " failures");
  agent.failures_ = 0;
  agent.failure_logged_ = false;
}

void NavMeshSystem::LogAgentFailure(NavMeshAgent& agent, const std::string& why) {
  ++agent.failures_;
  if (agent.failure_logged_) return;
  agent.failure_logged_ = true;
  engine_.GetLog().Warning("NavMeshAgent on '" + agent.Owner().Name() + "': SetDestination failed, " + why);
}

bool NavMeshSystem::RequestDestination(NavMeshAgent& agent, const Vec3& point, bool quiet) {
  if (!agent.registered_) {
    if (!quiet) LogAgentFailure(agent, "the agent is disabled");
    return false;
  }
  EnsureBaked();
  if (agent.crowd_index_ < 0) Place(agent, agent.GetTransform().Position(), false);
  if (agent.crowd_index_ < 0) {
    if (!quiet) LogAgentFailure(agent, "the agent is not on the navigation mesh");
    return false;
  }
  Vec3 target;
  const dtPolyRef ref =
      FindNearest(point, settings_.destination_half_extents, crowd_->getFilter(agent.filter_slot_), target);
  if (!ref || !crowd_->requestMoveTarget(agent.crowd_index_, ref, &target.x)) {
    if (!quiet) {
      char where[96];
      std::snprintf(where, sizeof(where), "no navigation mesh near (%.2f, %.2f, %.2f)", point.x, point.y, point.z);
      LogAgentFailure(agent, where);
    }
    return false;
  }
  agent.has_destination_ = true;
  agent.arrived_ = false;
  agent.at_partial_end_time_ = 0.0f;
  agent.destination_ = target;
  EndAgentFailures(agent);
  return true;
}

bool NavMeshSystem::WarpAgent(NavMeshAgent& agent, const Vec3& point) {
  if (!agent.registered_ || !EnsureBaked() || !crowd_) return false;
  Vec3 at;
  if (!FindNearest(point, PlacementExtents(agent), crowd_->getFilter(FilterSlot(agent.area_mask)), at)) return false;
  RemoveFromCrowd(agent);
  return Place(agent, point, false);
}

void NavMeshSystem::ResetAgentPath(NavMeshAgent& agent) {
  if (crowd_ && agent.crowd_index_ >= 0) crowd_->resetMoveTarget(agent.crowd_index_);
  agent.has_destination_ = false;
  agent.arrived_ = false;
}

float NavMeshSystem::RemainingDistance(const NavMeshAgent& agent) const {
  const dtCrowdAgent* ca = CrowdAgent(agent);
  if (!agent.has_destination_ || !ca) return 0.0f;
  if (agent.arrived_) return Distance(ToVec(ca->npos), agent.path_end_);
  if (IsPending(ca->targetState)) return INFINITY;
  if (ca->targetState != DT_CROWDAGENT_TARGET_VALID) return INFINITY;
  float corners[kMaxRemainingCorners * 3];
  int count = 0;
  if (dtStatusFailed(query_->findStraightPath(ca->npos, ca->corridor.getTarget(), ca->corridor.getPath(),
                                              ca->corridor.getPathCount(), corners, nullptr, nullptr, &count,
                                              kMaxRemainingCorners)) ||
      count == 0)
    return DistanceToGoal(*ca);
  float d = 0.0f;
  for (int i = 1; i < count; ++i) d += Distance(ToVec(&corners[3 * (i - 1)]), ToVec(&corners[3 * i]));
  return d;
}

void NavMeshSystem::SyncParams(NavMeshAgent& agent, const dtCrowdAgent& ca, float dt) {
  float max_speed = agent.is_stopped ? 0.0f : std::max(agent.speed, 0.0f);
  // Brake so that the agent comes to rest at its stopping distance instead of overshooting it. The
  // profile asks a little less than full deceleration and looks one step ahead, so the crowd, which
  // lags a step and limits each step's change to the acceleration, can follow it down to rest.
  if (max_speed > 0.0f && agent.has_destination_ && !agent.arrived_ && ca.targetState == DT_CROWDAGENT_TARGET_VALID &&
      ReachesTarget(ca)) {
    const float d = DistanceToGoal(ca);
    if (std::isfinite(d)) {
      const float brake = kBrakeShare * std::max(agent.acceleration, 0.1f);
      const float ahead = d - agent.stopping_distance - std::hypot(ca.vel[0], ca.vel[2]) * dt;
      max_speed = std::min(max_speed, std::sqrt(2.0f * brake * std::max(0.0f, ahead)));
    }
  }
  // A held agent does not sample avoidance velocities; it only gets pushed.
  const bool avoidance = max_speed > 0.01f && agent.unjam_time_ <= 0.0f;
  const int slot = agent.area_mask == filter_masks_[agent.filter_slot_] ? agent.filter_slot_ : FilterSlot(agent.area_mask);
  const bool dense = agent.applied_dense_ ? ca.nneis > kSparseNeighbours : ca.nneis >= kDenseNeighbours;
  if (max_speed == agent.applied_speed_ && agent.acceleration == agent.applied_acceleration_ &&
      agent.radius == agent.applied_radius_ && agent.height == agent.applied_height_ &&
      avoidance == agent.applied_avoidance_ && slot == agent.filter_slot_ && dense == agent.applied_dense_)
    return;
  dtCrowdAgentParams params;
  FillParams(agent, max_speed, avoidance, dense, slot, params);
  crowd_->updateAgentParameters(agent.crowd_index_, &params);
  agent.applied_speed_ = max_speed;
  agent.applied_acceleration_ = agent.acceleration;
  agent.applied_radius_ = agent.radius;
  agent.applied_height_ = agent.height;
  agent.applied_avoidance_ = avoidance;
  agent.applied_dense_ = dense;
  agent.filter_slot_ = slot;
}

void NavMeshSystem::CheckArrival(NavMeshAgent& agent, const dtCrowdAgent& ca, float dt) {
  if (!agent.has_destination_ || agent.arrived_ || ca.targetState != DT_CROWDAGENT_TARGET_VALID) return;
  const float d = DistanceToGoal(ca);
  const bool complete = ReachesTarget(ca);
  if (!complete) {
    // Re-plans shift a partial end a little, so the agent counts as there once within its radius.
    const bool there = d <= std::max(agent.stopping_distance, agent.radius);
    agent.at_partial_end_time_ = there ? agent.at_partial_end_time_ + dt : 0.0f;
    if (agent.at_partial_end_time_ < kPartialEndSettle) return;
  } else if (d > std::max(agent.stopping_distance, kArriveTolerance)) {
    return;
  }
  agent.arrived_ = true;
  agent.arrived_status_ = complete && !ca.partial ? NavPathStatus::Complete : NavPathStatus::Partial;
  agent.path_end_ = ToVec(ca.corridor.getTarget());
  crowd_->resetMoveTarget(agent.crowd_index_);
  dtCrowdAgent* edit = crowd_->getEditableAgent(agent.crowd_index_);
  for (int i = 0; i < 3; ++i) edit->vel[i] = edit->dvel[i] = edit->nvel[i] = 0.0f;
}

void NavMeshSystem::WatchForJam(NavMeshAgent& agent, const dtCrowdAgent& ca, float dt) {
  if (agent.unjam_time_ > 0.0f) agent.unjam_time_ -= dt;
  const bool wants_to_move = agent.has_destination_ && !agent.arrived_ && !agent.is_stopped &&
                             ca.targetState == DT_CROWDAGENT_TARGET_VALID && agent.applied_speed_ > 0.5f;
  if (!wants_to_move) {
    agent.jam_time_ = 0.0f;
    agent.jam_anchor_ = ToVec(ca.npos);
    return;
  }
  agent.jam_time_ += dt;
  if (agent.jam_time_ < kJamTime) return;
  const Vec3 moved = ToVec(ca.npos) - agent.jam_anchor_;
  if (std::hypot(moved.x, moved.z) < kJamSpeedFraction * agent.applied_speed_ * agent.jam_time_) {
    // One pushes, the others keep avoiding and so make way; two pushing at once can lock up for good.
    bool neighbour_pushing = false;
    for (int i = 0; i < ca.nneis; ++i) {
      const auto* other = static_cast<const NavMeshAgent*>(crowd_->getAgent(ca.neis[i].idx)->params.userData);
      neighbour_pushing |= other && other->unjam_time_ > 0.0f;
    }
    if (!neighbour_pushing) agent.unjam_time_ = kUnjamTime;
  }
  agent.jam_time_ = 0.0f;
  agent.jam_anchor_ = ToVec(ca.npos);
}

void NavMeshSystem::WriteTransform(NavMeshAgent& agent, const dtCrowdAgent& ca, float dt) {
  Transform& t = agent.GetTransform();
  if (agent.update_position) {
    const Vec3 p = ToVec(ca.npos);
    if (p != agent.last_written_) {
      t.SetPosition(p);
      agent.last_written_ = t.Position();
    }
  } else {
    // Track the object, so switching writes back on moves it to the agent rather than the agent to it.
    agent.last_written_ = t.Position();
  }
  if (agent.update_rotation) {
    const Vec3 flat(ca.vel[0], 0.0f, ca.vel[2]);
    if (SqrLength(flat) > kMinTurnSpeed * kMinTurnSpeed) {
      const Quat current = t.Rotation();
      const Quat next = RotateTowards(current, LookRotation(flat), agent.angular_speed * dt);
      if (Angle(current, next) > 1e-3f) t.SetRotation(next);
    }
  }
}

void NavMeshSystem::AnimationPass(float dt) {
  if (dt <= 0.0f || agents_.empty()) return;
  if (!EnsureBaked() || !crowd_) return;
  for (NavMeshAgent* agent : agents_) {
    Transform& t = agent->GetTransform();
    if (agent->crowd_index_ < 0) {
      Place(*agent, t.Position(), false);  // it may have been moved onto the mesh
      continue;
    }
    if (agent->update_position) {
      const Vec3 now = t.Position();
      if (SqrLength(now - agent->last_written_) > kMovedTolerance * kMovedTolerance) {
        if (agent->arrived_) agent->has_destination_ = false;  // that arrival was somewhere else
        RemoveFromCrowd(*agent);
        if (!Place(*agent, now, true)) {
          agent->has_destination_ = false;  // moved off the mesh: it waits there until it is back on
          agent->arrived_ = false;
          continue;
        }
      }
    }
    SyncParams(*agent, *crowd_->getAgent(agent->crowd_index_), dt);
  }
  crowd_->update(dt, nullptr);
  for (NavMeshAgent* agent : agents_) {
    const dtCrowdAgent* ca = CrowdAgent(*agent);
    if (!ca) continue;
    CheckArrival(*agent, *ca, dt);
    WatchForJam(*agent, *ca, dt);
    WriteTransform(*agent, *ca, dt);
  }
}

}  // namespace mc
