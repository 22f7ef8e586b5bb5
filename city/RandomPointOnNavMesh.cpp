// RandomPointOnNavMesh: random walkable points around the sampler, snapped to the navigation mesh.
#include "city/RandomPointOnNavMesh.h"

#include "core/GameManager.h"
#include "platform/nav/NavMeshSystem.h"
#include "platform/runtime/Engine.h"

namespace mc {

void RandomPointOnNavMesh::OnEnable() {
  Instance = RefOf(*this);
  // The sampler waits before looking for a body; if there is none by then, SetActivePlayer returns
  // without scheduling another try.
  Invoke(&RandomPointOnNavMesh::SetActivePlayer, kAttachDelay);
}

void RandomPointOnNavMesh::SetActivePlayer() {
  GameManager* gm = GameManager::Instance.Get();
  if (!gm) return;
  GameObject* body = gm->ActivePlayer.Get();
  if (!body) return;
  playerTransform = body->GetRef();
  // Parented first, because the offset set below is measured in the body's local space.
  GetTransform().SetParent(&body->GetTransform(), false);
  // The robot is the on-foot body; every vehicle or animal form takes the other offset.
  const bool on_foot = gm->RobotPlayer.Get() == body;
  GetTransform().SetLocalPosition(on_foot ? robotSpawningOffset : carSpawningOffset);
}

bool RandomPointOnNavMesh::RandomPoint(Vec3& result) {
  result = Vec3(0.0f);
  if (maximumTriesToFindPoint <= 0.0f) return false;
  NavMeshSystem* nav = GetEngine().GetSystem<NavMeshSystem>();
  if (!nav) {
    // Logged once per sampler, since callers may ask again and again.
    if (!missing_mesh_logged_) GetLog().Error("RandomPointOnNavMesh: no navigation system in this run");
    missing_mesh_logged_ = true;
    return false;
  }
  const NavAreaMask walkable = nav->AreaMask(kArea);
  const Vec3 origin = GetTransform().Position();
  for (int attempt = 1;; ++attempt) {
    // The candidate lies within range of the sampler and the snap may reach as far again, so with
    // a range of 30 the result can be up to 60 away.
    const Vec3 candidate = origin + GetRandom().InsideUnitSphere() * range;
    if (auto hit = nav->SamplePosition(candidate, range, walkable)) {
      result = hit->position;
      return true;
    }
    // The limit is a float and rounds up: 5 gives five tries, 2.5 gives three, and any positive
    // value gives at least one.
    if (!(maximumTriesToFindPoint > static_cast<float>(attempt))) break;
  }
  return false;
}

}  // namespace mc
