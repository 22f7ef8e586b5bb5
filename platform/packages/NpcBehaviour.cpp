// NpcBehaviour: the AI's choice each frame (run, fight, keep away, wander) and its health.
#include "platform/packages/NpcBehaviour.h"

#include <algorithm>

#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSystem.h"
#include "platform/runtime/Engine.h"

namespace mc {

// Chooses one action per frame and carries it out through the NavMeshAgent. OnUpdate tests in
// order: fleeing after a hit, pursuing, keeping away from the target, wandering. The actions send
// their destinations through MoveTo, which remembers the goal and its kind so that an unchanged
// goal does not plan a new path. Setters and damage reset the goal kind to None to force a fresh
// plan on the next move. Damage also feeds the choice, by starting a coward's flight or provoking
// a brave AI.
void NpcBehaviour::SetTarget(GameObject* target) {
  target_ = target ? target->GetRef() : Ref<GameObject>();
  goal_kind_ = Goal::None;
}

void NpcBehaviour::SetBehaviour(NpcBehaviourType behaviour) { behaviour_ = behaviour; }
void NpcBehaviour::SetConfidence(NpcConfidence confidence) { confidence_ = confidence; }
void NpcBehaviour::SetWanderType(NpcWanderType type) {
  wander_type_ = type;
  goal_kind_ = Goal::None;
}
void NpcBehaviour::SetWanderAnimation(NpcWanderAnimation animation) { wander_animation_ = animation; }
void NpcBehaviour::SetWaitBeforeNextAttack(float seconds) { wait_before_next_attack_ = std::max(0.0f, seconds); }

// Runs its body once, so a hit that arrives before OnStart fills the health first and OnStart does
// not restore it afterwards.
void NpcBehaviour::FillHealth() {
  if (health_filled_) return;
  health_filled_ = true;
  current_health_ = starting_health;
}

// Before the fill, the configured starting health is reported instead of the initial 0.
int NpcBehaviour::CurrentHealth() const { return health_filled_ ? current_health_ : starting_health; }

void NpcBehaviour::Damage(int amount, GameObject* attacker) {
  if (dead_) return;
  FillHealth();
  current_health_ -= amount;
  // Damage without an attacker, or dealt by the AI to itself, lowers health but changes neither
  // target nor flight.
  if (attacker && attacker != &Owner()) {
    if (confidence_ == NpcConfidence::Coward) {
      threat_ = attacker->GetTransform().Position();
      // Another hit restarts the full flee time: with 5 seconds, hits at 10 and 12 keep it running
      // until 17.
      fleeing_until_ = GetTime().GameTime() + flee_time;
    } else {
      target_ = attacker->GetRef();
      // Stays set from here on, so even a Cautious AI pursues its target from then on.
      provoked_ = true;
    }
    goal_kind_ = Goal::None;
  }
  DamageEvent.Raise();
  if (current_health_ > 0) return;
  // Set before DeathEvent, so a handler that deals more damage returns at the top and cannot raise
  // the event twice.
  dead_ = true;
  if (NavMeshAgent* agent = Agent()) agent->SetEnabled(false);
  DeathEvent.Raise();
}

void NpcBehaviour::DealDamageToTarget() {
  GameObject* target = target_.Get();
  if (dead_ || !IsActiveAndEnabled() || !target || !attack_target) return;
  attack_target(*target, attack_damage);
}

void NpcBehaviour::OnStart() {
  FillHealth();
  home_ = GetTransform().Position();
}

void NpcBehaviour::OnEnable() {
  goal_kind_ = Goal::None;
  // Restores the agent only if OnDisable switched it off; an agent that was already off stays off.
  if (NavMeshAgent* agent = Agent(); agent && agent_paused_ && !dead_) agent->SetEnabled(true);
  agent_paused_ = false;
}

void NpcBehaviour::OnDisable() {
  // Switching the agent off stops the body on the spot; braking along the path would carry it on a while.
  if (NavMeshAgent* agent = Agent(); agent && agent->Enabled()) {
    agent->SetEnabled(false);
    agent_paused_ = true;
  }
  goal_kind_ = Goal::None;
}

NavMeshAgent* NpcBehaviour::Agent() const { return GetComponent<NavMeshAgent>(); }

float NpcBehaviour::FlatDistance(const Vec3& a, const Vec3& b) {
  return Length(Vec3(a.x - b.x, 0.0f, a.z - b.z));
}

void NpcBehaviour::OnUpdate() {
  if (dead_) return;
  NavMeshAgent* agent = Agent();
  if (!agent || !agent->Enabled()) return;
  const Vec3 me = GetTransform().Position();
  if (GetTime().GameTime() < fleeing_until_) {
    RunFrom(*agent, threat_);
    return;
  }
  GameObject* target = target_.Get();
  // An inactive target is ignored for this frame, but target_ is kept, so the chase resumes when
  // it becomes active again.
  if (target && !target->ActiveInHierarchy()) target = nullptr;
  const float distance = target ? FlatDistance(me, target->GetTransform().Position()) : 0.0f;
  if (target && (behaviour_ == NpcBehaviourType::Aggressive || provoked_)) {
    Pursue(*agent, *target, distance);
    return;
  }
  if (target && distance < keep_away_distance) {
    RunFrom(*agent, target->GetTransform().Position());
    return;
  }
  Wander(*agent, target, distance);
}

void NpcBehaviour::Pursue(NavMeshAgent& agent, GameObject& target, float distance) {
  const Vec3 at = target.GetTransform().Position();
  // The agent brakes to a stop just inside the attack distance and follows a target that moves on.
  agent.stopping_distance = attack_distance * 0.9f;
  // Called within attack range too, so the agent keeps following a target that moves.
  MoveTo(agent, at, run_speed, Goal::Target);
  if (distance > attack_distance) {
    // Reaching the target starts with an attack rather than a wait.
    next_attack_ = std::max(next_attack_, GetTime().GameTime());
    return;
  }
  Transform& t = GetTransform();
  // Taking the AI's own height keeps it upright when the target stands higher or lower.
  const Vec3 flat(at.x, t.Position().y, at.z);
  if (SqrLength(flat - t.Position()) > 1e-6f) t.LookAt(flat);
  // The epsilon lets a frame that falls short of the attack time by a rounding error still attack.
  if (GetTime().GameTime() + Time::kEpsilon < next_attack_) return;
  DealDamageToTarget();
  next_attack_ = GetTime().GameTime() + wait_before_next_attack_;
}

void NpcBehaviour::RunFrom(NavMeshAgent& agent, const Vec3& threat) {
  const Vec3 me = GetTransform().Position();
  // Keep running to the point already chosen while the threat stays where it was.
  if (goal_kind_ == Goal::Flee && !agent.PathPending() && agent.HasPath() && agent.RemainingDistance() > kArrived &&
      FlatDistance(threat, threat_at_goal_) < keep_away_distance * 0.25f) {
    agent.speed = run_speed;
    return;
  }
  // Kept for the check above: with a keep-away distance of 12, the flight is planned again once
  // the threat has moved 3 metres.
  threat_at_goal_ = threat;
  Vec3 away(me.x - threat.x, 0.0f, me.z - threat.z);
  // Standing exactly on the threat gives no direction, so it runs straight ahead.
  away = SqrLength(away) > 1e-6f ? Normalized(away) : GetTransform().Forward();
  // Aim past the keep-away distance; the goal is re-planned only when it moves, not every frame.
  Vec3 point = me + away * keep_away_distance;
  if (NavMeshSystem* nav = GetEngine().GetSystem<NavMeshSystem>())
    if (auto on_mesh = nav->SamplePosition(point, keep_away_distance * 0.5f, agent.area_mask)) point = on_mesh->position;
  MoveTo(agent, point, run_speed, Goal::Flee);
}

void NpcBehaviour::Wander(NavMeshAgent& agent, GameObject* target, float distance) {
  const float speed = wander_animation_ == NpcWanderAnimation::Run ? run_speed : walk_speed;
  if (wander_type_ == NpcWanderType::Destination && target) {
    // A cautious AI walks up to the edge of its keep-away distance and waits there.
    if (distance < keep_away_distance * 1.2f) {
      // With the default 12 metres it waits below 14.4; OnUpdate already makes it run below 12, so
      // the band between stops it from switching back and forth.
      Hold(agent);
      return;
    }
    MoveTo(agent, target->GetTransform().Position(), speed, Goal::Target);
    return;
  }
  const bool there = !agent.PathPending() && (!agent.HasPath() || agent.RemainingDistance() <= kArrived);
  if (goal_kind_ == Goal::Roam && !there) {
    // Refreshed on the way, so a change of wander animation takes effect before the next roam
    // point.
    agent.speed = speed;
    return;
  }
  Vec2 offset = GetRandom().InsideUnitCircle() * roam_radius;
  Vec3 point = home_ + Vec3(offset.x, 0.0f, offset.y);
  if (NavMeshSystem* nav = GetEngine().GetSystem<NavMeshSystem>()) {
    auto on_mesh = nav->SamplePosition(point, roam_radius, agent.area_mask);
    if (!on_mesh) return;  // nothing walkable near: try another point next frame
    point = on_mesh->position;
  }
  // Without this reset, MoveTo would ignore a new point within half a metre of the one just
  // reached.
  goal_kind_ = Goal::None;
  MoveTo(agent, point, speed, Goal::Roam);
}

void NpcBehaviour::MoveTo(NavMeshAgent& agent, const Vec3& point, float speed, Goal kind) {
  agent.speed = speed;
  // Flee and Roam goals go right up to the point; for Target the caller's stopping distance
  // stands.
  if (kind != Goal::Target) agent.stopping_distance = 0.0f;
  const bool lost = !agent.HasPath() && !agent.PathPending();
  // goal_ is the last planned point, so small moves add up: a target drifting 0.2 metres a frame
  // triggers a new plan on the third frame.
  if (goal_kind_ == kind && !lost && Distance(point, goal_) < kReplanDistance) return;
  if (!agent.SetDestination(point)) {
    // Forgetting the goal makes the next call try again.
    goal_kind_ = Goal::None;
    return;
  }
  goal_kind_ = kind;
  goal_ = point;
}

void NpcBehaviour::Hold(NavMeshAgent& agent) {
  if (agent.HasPath() || agent.PathPending()) agent.ResetPath();
  goal_kind_ = Goal::None;
}

}  // namespace mc
