// LifeSpawner: population, area switch, losses and re-creation.
#include "city/LifeSpawner.h"

#include <algorithm>
#include <string>

#include "city/CharacterNavigationController.h"
#include "city/CivilianAI.h"
#include "city/MobInteractable.h"
#include "city/Resetter.h"
#include "city/WayPoint.h"
#include "city/WayPointNavigator.h"
#include "core/GameManager.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Template.h"
#include "platform/runtime/Transform.h"

namespace mc {

void LifeSpawner::OnEnable() {
  if (std::find(all_.begin(), all_.end(), this) == all_.end()) all_.push_back(this);
}
void LifeSpawner::OnDisable() { std::erase(all_, this); }
void LifeSpawner::OnDestroy() { std::erase(all_, this); }

const std::vector<WayPoint*>& LifeSpawner::RoutePoints() {
  if (!route_read_) {
    route_read_ = true;
    for (Transform* child : GetTransform().Children())
      if (WayPoint* point = child->Owner().GetComponent<WayPoint>()) route_.push_back(point);
  }
  return route_;
}

void LifeSpawner::OnStart() {
  // The draw picks distinct points and never the last one: more members than that could never all be
  // placed, so the count is capped.
  const int points = static_cast<int>(RoutePoints().size());
  const int room = std::max(0, points - 1);
  if (NumberToSpawn > room) {
    GetLog().Warning("LifeSpawner " + Owner().Name() + ": " + std::to_string(NumberToSpawn) +
                     " members do not fit a route of " + std::to_string(points) + " points; spawning " +
                     std::to_string(room));
    NumberToSpawn = room;
  }
  if (NumberToSpawn < 0) NumberToSpawn = 0;
  // Without a player to measure from (or without an area) the population starts at once; otherwise when the
  // player first comes near, so far areas cost neither memory nor frame time until then.
  GameManager* gm = GameManager::Instance.Get();
  if (!gm || !gm->ActivePlayer || !SpawnerObject) StartPopulation();
}

void LifeSpawner::StartPopulation() {
  if (population_started_) return;
  population_started_ = true;
  StartSequence(InitialPopulation());
}

int LifeSpawner::DrawRouteIndex() {
  const int last = static_cast<int>(RoutePoints().size()) - 2;
  int index = 0;
  do {
    index = GetRandom().Range(0, last + 1);
  } while (std::find(NumberList.begin(), NumberList.end(), index) != NumberList.end());
  NumberList.push_back(index);
  return index;
}

Sequence LifeSpawner::InitialPopulation() {
  for (int i = 0; i < NumberToSpawn; ++i) {
    if (!Traffic.empty()) {
      const auto& kind = Traffic[static_cast<size_t>(GetRandom().Range(0, static_cast<int>(Traffic.size())))];
      WayPoint* point = RoutePoints()[static_cast<size_t>(DrawRouteIndex())];
      GameObject* parent = SpawnerObject.Get();
      if (kind && point) {
        const Vec3 at = point->GetTransform().Position();
        GameObject& member = GetEngine().Instantiate(*kind, at, point->GetTransform().Rotation(),
                                                     parent ? &parent->GetTransform() : nullptr);
        if (WayPointNavigator* navigator = member.GetComponent<WayPointNavigator>())
          navigator->CurrentWayPoint = RefOf(*point);
        LifeParent* back = member.GetComponent<LifeParent>();
        if (!back) back = &member.AddComponent<LifeParent>();
        back->MyParent = Ref<Transform>(&GetTransform(), Owner().Life());
        member.SetActive(true);
        members_.push_back(member.GetRef());
      }
    }
    co_await EndOfFrame();
  }
  population_done_ = true;
}

void LifeSpawner::ShowArea(bool near) {
  GameManager* gm = GameManager::Instance.Get();
  GameObject* gang = GangMobObject.Get();
  MobTrigger* mob = gang ? gang->GetComponent<MobTrigger>() : nullptr;
  const bool current_mob = mob && mob->CurrentActiveMob;
  if (near) {
    StartPopulation();
    if (GameObject* area = SpawnerObject.Get()) area->SetActive(true);
    // Coming back shows the area's extras and its gang again (when it is armed or still fighting).
    if (area_state_ != 1) {
      if (GameObject* extra = AdditionalObjects.Get()) extra->SetActive(true);
      if (gang) gang->SetActive(true);
    }
    if (gang && gm && gm->MobActive && !current_mob) gang->SetActive(false);
  } else {
    if (GameObject* area = SpawnerObject.Get()) area->SetActive(false);
    if (GameObject* extra = AdditionalObjects.Get()) extra->SetActive(false);
    if (gang) {
      MobInteractable* encounter = gang->GetComponent<MobInteractable>();
      if (encounter && encounter->PoolEmpty) encounter->RespawnGangsters();
      if (!current_mob) gang->SetActive(false);
    }
  }
  area_state_ = near ? 1 : 0;
}

void LifeSpawner::OnUpdate() {
  GameManager* gm = GameManager::Instance.Get();
  GameObject* player = gm ? gm->ActivePlayer.Get() : nullptr;
  GameObject* area = SpawnerObject.Get();
  if (!player || !area) return;
  const Vec3 d = player->GetTransform().Position() - area->GetTransform().Position();
  const bool near = Dot(d, d) < SpawnerDistance * SpawnerDistance;
  // Far areas stay as they are; the switch and the gang's rebuild run when the state changes or while
  // there is something to rebuild.
  if (near && area_state_ == 1 && !(gm->MobActive && GangMobObject)) return;
  if (!near && area_state_ == 0) {
    GameObject* gang = GangMobObject.Get();
    if (!gang) return;
    // Found once: a look-up by type tries every component of the gang, in every far area, every frame.
    MobInteractable* encounter = gang_encounter_.Get();
    if (!encounter || &encounter->Owner() != gang) {
      encounter = gang->GetComponent<MobInteractable>();
      gang_encounter_ = encounter ? RefOf(*encounter) : Ref<MobInteractable>();
    }
    if (!encounter || !encounter->PoolEmpty) return;
  }
  ShowArea(near);
}

void LifeSpawner::RegisterTrafficLoss(GameObject& LostObject) {
  // A member already waiting to come back is not counted again.
  for (const Ref<GameObject>& held : PoolContainerList)
    if (held.Get() == &LostObject) return;
  ++TrafficLoss;
  PoolContainerList.push_back(LostObject.GetRef());
  if (TrafficLoss == NumberToSpawn) Invoke(&LifeSpawner::InvokeSpawner, SpawnTime);
}

void LifeSpawner::InvokeSpawner() { StartSequence(Recreate()); }

Sequence LifeSpawner::Recreate() {
  NumberList.clear();
  const std::vector<Ref<GameObject>> lost = PoolContainerList;
  for (const Ref<GameObject>& ref : lost) {
    GameObject* member = ref.Get();
    if (member && RoutePoints().size() >= 2) {
      WayPoint* point = RoutePoints()[static_cast<size_t>(DrawRouteIndex())];
      const Vec3 at = point->GetTransform().Position();
      if (WayPointNavigator* navigator = member->GetComponent<WayPointNavigator>())
        navigator->CurrentWayPoint = RefOf(*point);
      member->GetTransform().SetPositionAndRotation(at, point->GetTransform().Rotation());
      // Standing on its destination the mover would never report it reached, and the member would stand
      // there for good: it has arrived, so its route goes on from here.
      if (CharacterNavigationController* mover = member->GetComponent<CharacterNavigationController>()) {
        mover->Destination = at;
        mover->MarkReached();
      }
      if (CivilianAI* walker = member->GetComponent<CivilianAI>()) {
        walker->Destination = at;
        walker->MarkReached();
      }
      if (Resetter* resetter = member->GetComponent<Resetter>()) resetter->ResetToOriginalState();
      member->SetActive(true);
    }
    co_await NextFrame();
  }
  TrafficLoss = 0;
  PoolContainerList.clear();
}

LifeSpawner* LifeParent::Spawner() {
  Transform* parent = MyParent.Get();
  LifeSpawner* spawner = parent ? parent->Owner().GetComponent<LifeSpawner>() : nullptr;
  if (!spawner && !warned_) {
    warned_ = true;
    GetLog().Warning("LifeParent: " + Owner().Name() + " has no spawner to report its loss to");
  }
  return spawner;
}

void ReportLifeLoss(GameObject& member) {
  LifeParent* back = member.GetComponent<LifeParent>();
  if (!back) {
    member.GetEngine().GetLog().Warning("LifeParent: " + member.Name() + " was lost without a spawner");
    return;
  }
  if (LifeSpawner* spawner = back->Spawner()) spawner->RegisterTrafficLoss(member);
}

}  // namespace mc
