// EnemyPoolManager: the one-off box scatter.
#include "city/EnemyPoolManager.h"

#include <algorithm>
#include <limits>

#include "platform/physics/BoxCollider.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Template.h"

namespace mc {

namespace {

// World-space bounds (x/z) of a box volume under its object's full transform.
void BoxBoundsXZ(const BoxCollider& box, Vec2& min, Vec2& max) {
  const Transform& t = box.GetTransform();
  const Vec3 half = box.Size() * 0.5f;
  // The bounds start inside out, so the first corner replaces both the minimum and the maximum.
  min = Vec2(std::numeric_limits<float>::max());
  max = Vec2(std::numeric_limits<float>::lowest());
  for (int corner = 0; corner < 8; ++corner) {
    // Each bit of the corner number picks a side on one axis: corner 5 is binary 101, giving +x,
    // -y, +z.
    const Vec3 local = box.Center() + Vec3((corner & 1) ? half.x : -half.x, (corner & 2) ? half.y : -half.y,
                                           (corner & 4) ? half.z : -half.z);
    const Vec3 world = t.TransformPoint(local);
    // The second component of these vectors holds world z, not height. A 2 by 2 box turned 45
    // degrees about the vertical gives bounds about 2.83 wide on both axes.
    min = Vec2(std::min(min.x, world.x), std::min(min.y, world.z));
    max = Vec2(std::max(max.x, world.x), std::max(max.y, world.z));
  }
}

}  // namespace

void EnemyPoolManager::OnStart() { SpawnCivilians(); }

void EnemyPoolManager::SpawnCivilians() {
  Engine& engine = GetEngine();
  // Created before the checks, so Civilians refers to an object even when nothing is scattered.
  Civilians = engine.CreateObjectIn(Owner().GetScene(), "NPC_Civilians").GetRef();
  GameObject* area = spawnArea.Get();
  if (!area) {
    GetLog().Error("EnemyPoolManager: no spawnArea set on " + Owner().Name());
    return;
  }
  GameObject& marker = engine.CreateObjectIn(area->GetScene(), "CiviliansEmptyChild", &area->GetTransform());
  marker.GetTransform().SetLocalPosition(Vec3(0.0f));
  marker.GetTransform().SetLocalRotation(kIdentity);
  marker.GetTransform().SetLocalScale(Vec3(1.0f));

  const BoxCollider* box = area->GetComponent<BoxCollider>();
  if (!box) {
    GetLog().Error("EnemyPoolManager: spawnArea " + area->Name() + " has no box volume");
    return;
  }
  // Only the first template is ever used, so later entries may be empty without effect.
  if (civilianPrefabs.empty() || !civilianPrefabs.front()) {
    GetLog().Error("EnemyPoolManager: no template to scatter on " + Owner().Name());
    return;
  }
  Vec2 min, max;
  BoxBoundsXZ(*box, min, max);
  const Template& prefab = *civilianPrefabs.front();
  for (int i = 0; i < totalEnemiesToSpawn; ++i) {
    const float x = GetRandom().Range(min.x, max.x);
    const float z = GetRandom().Range(min.y, max.y);
    // Points are drawn from the axis-aligned bounds at world height 0, whatever the area's own
    // height; under a turned box some can land outside its outline.
    engine.Instantiate(prefab, Vec3(x, 0.0f, z), kIdentity, &area->GetTransform());
  }
}

}  // namespace mc
