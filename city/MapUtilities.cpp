// Small map helpers.
#include "city/MapUtilities.h"

#include "core/GameUI.h"
#include "platform/runtime/Engine.h"

namespace mc {

// The first creator to wake claims the shared Instance; a later one leaves it alone as long as the
// reference still holds.
void NavMeshPathCreator::OnCreate() {
  if (!Instance) Instance = RefTo(this);
}

// Only the current holder clears Instance, so destroying a spare copy does not wipe the reference
// to the one in use.
void NavMeshPathCreator::OnDestroy() {
  if (Instance.Get() == this) Instance = {};
}

void FindIcon::FindObject() { Invoke(&FindIcon::On, 2.0f); }

void FindIcon::On() {
  GameObject* tagged = GetEngine().FindWithTag(EnemyIconTag);
  if (!tagged) return;
  if (Transform* child = tagged->GetTransform().GetChild(ChildIndex)) child->Owner().SetActive(true);
}

void DeactiveMapWhenActive::OnStart() {
  if (GameUI* map = MapForceOff.Get()) map->ShowBigMap(false);
}

void NameChangerMapNodes::OnStart() {
  Transform& t = GetTransform();
  for (int i = 0; i < t.ChildCount(); ++i)
    if (Transform* child = t.GetChild(i)) child->Owner().SetName("WayPoint " + std::to_string(i));
}

}  // namespace mc
