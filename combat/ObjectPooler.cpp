// ObjectPooler: the rings, the id map and the asset holder.
#include "combat/ObjectPooler.h"

#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Transform.h"

namespace mc {

GameObject* Pool::GetObject(Engine& engine) {
  if (!prefab || budget <= 0) return nullptr;
  // Growing the ring leaves index alone. With budget 3 and index 0, the first three calls make
  // objects 0, 1 and 2, and the next three return 1, 2 and 0.
  if (static_cast<int>(createdObjects.size()) < budget) {
    GameObject& made = engine.Instantiate(*prefab);
    createdObjects.push_back(made.GetRef());
    return &made;
  }
  ++index;
  if (index >= static_cast<int>(createdObjects.size())) index = 0;
  Ref<GameObject>& slot = createdObjects[static_cast<size_t>(index)];
  // A ring object destroyed with its scene is made again in its place.
  if (!slot) slot = engine.Instantiate(*prefab).GetRef();
  return slot.Get();
}

void Pool::Clear() { createdObjects.clear(); }

void ObjectPooler::Init(Engine& engine) {
  engine_ = &engine;
  reported_.clear();
  if (!poolDict.empty()) {
    // Only mapped pools can have handed out objects, so clearing these is enough. The map holds
    // positions, so pools must not be reordered or shortened between Init calls.
    for (auto& [id, at] : poolDict) pools[at].Clear();
    poolDict.clear();
  }
  for (size_t i = 0; i < pools.size(); ++i) {
    Pool& pool = pools[i];
    if (poolDict.count(pool.poolId)) {
      engine.GetLog().Warning("ObjectPooler: a second pool \"" + pool.poolId + "\"; the first is kept");
      continue;
    }
    if (pool.budget <= 0)
      engine.GetLog().Warning("ObjectPooler: pool \"" + pool.poolId + "\" has budget " +
                              std::to_string(pool.budget) + "; it hands out nothing");
    // A pool with no budget is mapped too, so asking for it gives null without the unknown id
    // warning.
    poolDict[pool.poolId] = i;
  }
  parentObject = engine.CreateObject("pool parent").GetRef();
  isInit = true;
}

GameObject* ObjectPooler::GetObject(const std::string& id) {
  if (!engine_) return nullptr;
  auto it = poolDict.find(id);
  if (it == poolDict.end()) {
    // The insert succeeds only the first time an id is missed; Init empties the set, so each level
    // may log it again.
    if (reported_.insert(id).second) engine_->GetLog().Warning("ObjectPooler: no pool \"" + id + "\"");
    return nullptr;
  }
  GameObject* object = pools[it->second].GetObject(*engine_);
  if (!object) return nullptr;
  // A reused object may still be on show from its earlier use; it is hidden here so that the
  // caller can place it first.
  object->SetActive(false);
  if (GameObject* parent = parentObject.Get()) object->GetTransform().SetParent(&parent->GetTransform());
  return object;
}

void ObjectPoolerHandler::RegisterAsset(const std::string& name, Loader loader) {
  assets_[name] = std::move(loader);
  // A new builder replaces the asset made by an earlier one.
  if (name == "ObjectPooler") _objectPooler.reset();
}

ObjectPooler* ObjectPoolerHandler::objectPooler() {
  if (!_objectPooler) {
    auto it = assets_.find("ObjectPooler");
    // If the builder returns null, nothing is cached and the next call tries again.
    if (it != assets_.end() && it->second) _objectPooler = it->second();
  }
  return _objectPooler.get();
}

}  // namespace mc
