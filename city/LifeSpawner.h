// LifeSpawner: the population of one route network. It creates its members one per frame at distinct route
// points (once the player first comes near), shows them only while the player is near, counts the ones lost and, once every member is lost,
// brings them all back at fresh points. LifeParent ties each member to its spawner.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class GameObject;
class MobInteractable;
class Transform;
class WayPoint;
struct Template;

class LifeSpawner : public Component {
 public:
  std::vector<std::shared_ptr<const Template>> Traffic;
  std::vector<Ref<GameObject>> PoolContainerList;
  std::int32_t NumberToSpawn = 0;
  std::int32_t TrafficLoss = 0;
  float SpawnTime = 9.0f;
  float SpawnerDistance = 100.0f;
  Ref<GameObject> SpawnerObject;
  Ref<GameObject> GangMobObject;
  Ref<GameObject> AdditionalObjects;
  std::vector<std::int32_t> NumberList;

  void OnStart() override;
  void OnUpdate() override;

  void RegisterTrafficLoss(GameObject& LostObject);
  void InvokeSpawner();

  // The route: every child's WayPoint, in child order.
  const std::vector<WayPoint*>& RoutePoints();
  // Members created so far (active or not), for counts.
  const std::vector<Ref<GameObject>>& Members() const { return members_; }
  bool PopulationDone() const { return population_done_; }

  // Every live spawner of the engine's scenes, in creation order (for the trace's counts).
  static const std::vector<LifeSpawner*>& All() { return all_; }
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void StartPopulation();
  Sequence InitialPopulation();
  Sequence Recreate();
  int DrawRouteIndex();
  void ShowArea(bool near);

  std::vector<WayPoint*> route_;
  bool route_read_ = false;
  std::vector<Ref<GameObject>> members_;
  bool population_started_ = false;
  bool population_done_ = false;
  int area_state_ = -1;  // -1 unknown, 0 far, 1 near
  Ref<MobInteractable> gang_encounter_;  // the gang's, for the far areas' check
  inline static std::vector<LifeSpawner*> all_;
};

class LifeParent : public Component {
 public:
  Ref<Transform> MyParent;  // the member's LifeSpawner's transform

  // The spawner this member reports to; logs once when there is none.
  LifeSpawner* Spawner();

 private:
  bool warned_ = false;
};

// Reports a member's loss to its spawner through its LifeParent; a member without one is logged once.
void ReportLifeLoss(GameObject& member);

}  // namespace mc
