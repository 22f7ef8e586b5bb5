// NavMeshAgent: moves its object over the navigation mesh towards a destination, avoiding other agents.
#pragma once

#include "platform/math/Math.h"
#include "platform/nav/NavTypes.h"
#include "platform/runtime/Component.h"

namespace mc {

class NavMeshSystem;

// The agent joins the crowd of the engine's NavMeshSystem while it is enabled on an active object, at the
// nearest mesh point to its object. Agents move in the system's animation pass: after frame updates and
// delayed calls, before late updates, so cameras see where agents went this frame. The agent writes its
// object's world position and yaw; a physics body on the same object picks the writes up. Moving the
// object from outside puts the agent where the object now is (a pooled enemy re-spawned elsewhere).
// A disabled agent leaves the crowd and does not move its object; enabling it again starts without a
// path. Tuning fields are read every step, so changing them takes effect at once.
class NavMeshAgent : public Component {
 public:
  float speed = 3.5f;            // metres per second
  float angular_speed = 120.0f;  // degrees per second, turning towards the direction of travel
  float acceleration = 8.0f;     // metres per second squared, also used to brake before the destination
  float stopping_distance = 0.0f;  // stop when the path's remaining length is within this
  float radius = 0.5f;
  float height = 2.0f;
  NavAreaMask area_mask = kAllNavAreas;  // areas this agent may walk on
  bool is_stopped = false;     // brake and hold, keeping the path
  bool update_position = true;  // false: simulate only (see NextPosition), leave the object alone
  bool update_rotation = true;

  // Plans a path to the mesh point nearest to `point` (searched in a tall box, so a target on a roof or in
  // the air still gives a destination below it). False, with a log line, when the agent is disabled or off
  // the mesh, or no mesh is near the point; the first failure in a row is logged, later ones are quiet.
  bool SetDestination(const Vec3& point);
  bool IsOnNavMesh() const;
  // The path is computed in the next step; until then the path is pending.
  bool PathPending() const;
  bool HasPath() const;
  NavPathStatus PathStatus() const;
  // Length of the rest of the path; infinity while the path is pending, 0 without a destination.
  float RemainingDistance() const;
  Vec3 Destination() const { return destination_; }
  Vec3 Velocity() const;
  Vec3 NextPosition() const;  // the agent's simulated position, written to the object when update_position
  // Puts the agent at the mesh point nearest to `point` and drops its path; false when none is near.
  bool Warp(const Vec3& point);
  void ResetPath();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavMeshSystem;

  NavMeshSystem* system_ = nullptr;
  bool registered_ = false;
  int crowd_index_ = -1;
  bool has_destination_ = false;
  bool arrived_ = false;
  NavPathStatus arrived_status_ = NavPathStatus::Invalid;
  bool failure_logged_ = false;
  int failures_ = 0;  // in the current run of failed requests
  bool missing_system_logged_ = false;
  Vec3 destination_{0.0f};
  Vec3 path_end_{0.0f};
  Vec3 last_written_{0.0f};
  float at_partial_end_time_ = 0.0f;
  float jam_time_ = 0.0f;  // into the current window of jam watching
  Vec3 jam_anchor_{0.0f};  // where that window started
  float unjam_time_ = 0.0f;  // left of a spell without avoidance that frees it
  int filter_slot_ = 0;
  // Crowd parameters last handed to Detour, so a step only updates them when they change.
  float applied_speed_ = -1.0f;
  float applied_acceleration_ = -1.0f;
  float applied_radius_ = -1.0f;
  float applied_height_ = -1.0f;
  bool applied_avoidance_ = true;
  bool applied_dense_ = false;  // sampling avoidance the cheaper way, among many neighbours
};

}  // namespace mc
