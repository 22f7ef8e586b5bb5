// ObjectPooler: the shared rings of tracers, rockets, trails, explosions and fireballs, one ring per pool
// id. Each ring makes objects from its template on demand up to its budget, then hands them out again in
// turn, so a long fight never grows the scene.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/runtime/Ref.h"

namespace mc {

class Engine;
class GameObject;
struct Template;

struct Pool {
  std::string poolId;
  std::shared_ptr<Template> prefab;
  int budget = 5;
  std::vector<Ref<GameObject>> createdObjects;
  int index = 0;

  // A new object while fewer than `budget` exist, then the next one of the ring (the first reuse returns
  // the second object). Null without a template or with a budget of 0 or less.
  GameObject* GetObject(Engine& engine);
  // Forgets every object; `index` keeps its value.
  void Clear();
};

class ObjectPooler {
 public:
  std::vector<Pool> pools;              // content
  std::map<std::string, size_t> poolDict;  // pool id -> its place in `pools`
  Ref<GameObject> parentObject;         // "pool parent"
  bool isInit = false;                  // not read

  // Forgets the objects of an earlier level, maps every pool by id and makes a new "pool parent".
  void Init(Engine& engine);
  // The pool's next object, inactive and under "pool parent"; the caller places and shows it. Null for an
  // unknown id (logged once per id) or before Init.
  GameObject* GetObject(const std::string& id);

 private:
  Engine* engine_ = nullptr;
  std::set<std::string> reported_;
};

// The one pooler asset, loaded by name "ObjectPooler" on first use.
class ObjectPoolerHandler {
 public:
  using Loader = std::function<std::shared_ptr<ObjectPooler>()>;

  // Content registers the asset's builder under its name.
  static void RegisterAsset(const std::string& name, Loader loader);
  static ObjectPooler* objectPooler();

 private:
  inline static std::shared_ptr<ObjectPooler> _objectPooler;
  inline static std::map<std::string, Loader> assets_;
};

}  // namespace mc
