// NpcBehaviour: the NPC behaviour package's AI: roams or heads for a destination, pursues and attacks its
// target or keeps away from it, runs from danger when it is a coward, and keeps its own health with damage
// and death events. It moves through the NavMeshAgent on its object and sets that agent's speed and
// stopping distance itself.
#pragma once

#include <functional>

#include "platform/math/Math.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Ref.h"

namespace mc {

class GameObject;
class NavMeshAgent;

enum class NpcBehaviourType { Aggressive, Cautious };  // aggressive attacks its target; cautious avoids it
enum class NpcConfidence { Brave, Coward };            // hurt: a brave one fights back, a coward runs
enum class NpcWanderType { Roam, Destination };        // with nothing to fight: roam, or head for the target
enum class NpcWanderAnimation { Walk, Run };           // the pace of wandering

// Switching the component off stops it where it stands: a disabled AI neither moves nor attacks. Damage
// still reaches it. Once its health is 0 or less it is dead: it stops for good and ignores later damage.
class NpcBehaviour : public Component {
 public:
  // Settings from content.
  int starting_health = 100;   // in the package's own units
  int attack_damage = 10;      // per attack
  float attack_distance = 2.0f;  // metres (flat) from the target within which it attacks
  float walk_speed = 2.0f;     // metres per second
  float run_speed = 5.0f;      // pursuit, flight, and wandering at a run
  float roam_radius = 10.0f;   // around where it started
  float keep_away_distance = 12.0f;  // a cautious AI stays this far from its target; a coward runs this far
  float flee_time = 5.0f;      // seconds a coward runs after being hurt
  // How an attack reaches the target; the game routes it into its own damage handling. Unset: attacks
  // land on nothing.
  std::function<void(GameObject& target, int damage)> attack_target;

  // The operations the game uses.
  void SetTarget(GameObject* target);  // null: no target
  void SetBehaviour(NpcBehaviourType behaviour);
  void SetConfidence(NpcConfidence confidence);
  void SetWanderType(NpcWanderType type);
  void SetWanderAnimation(NpcWanderAnimation animation);
  void SetWaitBeforeNextAttack(float seconds);  // between the end of one attack and the next
  Event<> DamageEvent;  // after each accepted hit, before the death event of a lethal one
  Event<> DeathEvent;   // once
  int StartingHealth() const { return starting_health; }
  int CurrentHealth() const;
  // The attacker, when given, is the one the AI reacts to (fights or runs from).
  void Damage(int amount, GameObject* attacker);
  // One attack on the current target with the configured damage, when alive, enabled and with a target.
  void DealDamageToTarget();

  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  static constexpr float kReplanDistance = 0.5f;  // metres a goal moves before the path is planned again
  static constexpr float kArrived = 0.6f;         // metres from a roam point that count as there

  enum class Goal { None, Target, Flee, Roam };  // what the agent's current destination is for

  NavMeshAgent* Agent() const;
  // Health is filled from starting_health before the first frame, or by an earlier hit.
  void FillHealth();
  void Pursue(NavMeshAgent& agent, GameObject& target, float distance);
  void RunFrom(NavMeshAgent& agent, const Vec3& threat);
  void Wander(NavMeshAgent& agent, GameObject* target, float distance);
  void MoveTo(NavMeshAgent& agent, const Vec3& point, float speed, Goal kind);
  void Hold(NavMeshAgent& agent);
  static float FlatDistance(const Vec3& a, const Vec3& b);

  Ref<GameObject> target_;
  NpcBehaviourType behaviour_ = NpcBehaviourType::Aggressive;
  NpcConfidence confidence_ = NpcConfidence::Brave;
  NpcWanderType wander_type_ = NpcWanderType::Roam;
  NpcWanderAnimation wander_animation_ = NpcWanderAnimation::Walk;
  float wait_before_next_attack_ = 1.0f;
  int current_health_ = 0;
  bool health_filled_ = false;
  bool dead_ = false;
  bool provoked_ = false;      // hurt while brave: it fights whatever its behaviour says
  bool agent_paused_ = false;  // this AI switched its agent off when it was disabled
  double next_attack_ = 0.0;  // game time
  double fleeing_until_ = -1.0;
  Vec3 threat_{0.0f};
  Vec3 home_{0.0f};
  Goal goal_kind_ = Goal::None;
  Vec3 goal_{0.0f};
  Vec3 threat_at_goal_{0.0f};
};

}  // namespace mc
