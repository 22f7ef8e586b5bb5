// The world's broadphase: the main tree, the sensors' tree, and the twins that let sensors meet the volumes
// on the layers they watch.
#include "platform/physics/SplitBroadphase.h"

#include <algorithm>
#include <bit>

#include "platform/physics/PhysicsInternals.h"

namespace mc::physics_detail {
namespace {

// Keeps one or two proxies per collision object and turns changes to their boxes into pairs in one
// shared cache. Regroup works out from the layer masks which trigger layers may use the side tree,
// and Reclassify moves single objects to match. createProxy, destroyProxy and setAabb keep each
// proxy, its twin and the flags on its Actor in step. Sensor pairs are added by hand from
// whichever side was created or moved last, while main_ finds the other pairs and ends stale ones
// of both kinds. An object without an Actor stays in the main tree and gets no twin.
int SplitLayerOf(const btCollisionObject& object) {
  const int layer = object.getUserIndex2();
  return layer >= 0 && layer < 32 ? layer : -1;
}

bool SplitIsTrigger(const btCollisionObject& object) {
  return (object.getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

// Adds a pair for every sensor leaf a twin's box meets, as Bullet's own tree search would.
struct SplitTwinCollider : btDbvt::ICollide {
  SplitTwinCollider(btOverlappingPairCache& c, btDbvtProxy& t) : cache(c), twin(t) {}
  // The leaf's data is the sensor's proxy, stored there by createProxy. The cache orders a pair by
  // unique id and returns the existing entry for a known pair, so neither argument order nor
  // repeated hits matter.
  void Process(const btDbvtNode* leaf) override {
    cache.addOverlappingPair(&twin, static_cast<btDbvtProxy*>(leaf->data));
  }
  btOverlappingPairCache& cache;
  btDbvtProxy& twin;
};

}  // namespace

// The masks are held by reference and must outlive this object. The trees are handed cache_ and do
// not own it, so it has to stay declared before them: built first, destroyed last.
SplitBroadphase::SplitBroadphase(const std::array<std::uint32_t, 32>& layer_masks)
    : layer_masks_(layer_masks), main_(&cache_), sensors_(&cache_), twins_(&cache_) {
  // The side trees never search themselves: sensors meet only twins, found by hand below.
  sensors_.m_deferedcollide = true;
  twins_.m_deferedcollide = true;
}

SplitBroadphase::~SplitBroadphase() = default;

// Reads the masks in force, which are zero while not split, so the same test also sends sensors
// back to the main tree. The layer check comes first because shifting by -1 is undefined.
bool SplitBroadphase::WantsSensor(const btCollisionObject& object) const {
  const int layer = SplitLayerOf(object);
  return layer >= 0 && SplitIsTrigger(object) && (sensor_layers_ >> layer & 1u);
}

// Regroup keeps sensor and watched layers disjoint, so an object never has both a sensor proxy and
// a twin.
bool SplitBroadphase::WantsTwin(const btCollisionObject& object) const {
  const int layer = SplitLayerOf(object);
  return layer >= 0 && (watched_layers_ >> layer & 1u) && !WantsSensor(object);
}

bool SplitBroadphase::InSensorTree(const btCollisionObject& object) const {
  const Actor* a = ActorOf(&object);
  return a && a->sensor_proxy;
}

// Unlike WantsSensor this reads the candidate layers, which do not depend on the split, so volumes
// can be counted before the side tree is in use.
bool SplitBroadphase::CouldBeSensor(const btCollisionObject& object) const {
  const int layer = SplitLayerOf(object);
  return layer >= 0 && SplitIsTrigger(object) && (candidate_sensors_ >> layer & 1u);
}

// The flag on the Actor records whether the object is already in the total, so repeated calls
// change nothing.
void SplitBroadphase::Count(btCollisionObject& object) {
  Actor* actor = ActorOf(&object);
  if (!actor) return;
  const bool could = object.getBroadphaseHandle() && CouldBeSensor(object);
  if (could != actor->counted_sensor) {
    actor->counted_sensor = could;
    sensor_volumes_ += could ? 1 : -1;
  }
}

void SplitBroadphase::Regroup(btCollisionObjectArray& objects, bool rules_changed, btDispatcher* dispatcher) {
  if (rules_changed) {
    // For example, layer 8 meets only layer 3, and layer 3 meets itself: 8 is a candidate, 3 is
    // not, and 3 becomes watched. If 3 met only 8, both would be candidates and both watched, so
    // neither would be a sensor layer.
    std::uint32_t candidates = 0;
    for (int layer = 0; layer < 32; ++layer) {
      const std::uint32_t meets = layer_masks_[static_cast<size_t>(layer)];
      if (!(meets >> layer & 1u) && std::popcount(meets) <= kSensorMaxLayers) candidates |= 1u << layer;
    }
    std::uint32_t watched = 0;
    for (int layer = 0; layer < 32; ++layer)
      if (candidates >> layer & 1u) watched |= layer_masks_[static_cast<size_t>(layer)];
    // A layer another sensor watches stays in the main tree, so sensors never need to meet each other.
    candidate_sensors_ = candidates & ~watched;
    candidate_watched_ = watched;
    for (int i = 0; i < objects.size(); ++i) Count(*objects[i]);
  }
  // The gap between the limits stops the split from flickering. With the defaults, 161 volumes
  // turn it on, 96 keep it on and 95 turn it off; on the way up, 96 to 160 leave it off.
  bool split = split_on_ ? sensor_volumes_ >= split_below : sensor_volumes_ > split_above;
  if (!candidate_sensors_) split = false;
  const std::uint32_t sensors = split ? candidate_sensors_ : 0;
  const std::uint32_t watched = split ? candidate_watched_ : 0;
  split_on_ = split;
  if (sensors == sensor_layers_ && watched == watched_layers_) return;
  sensor_layers_ = sensors;
  watched_layers_ = watched;
  // Objects may move in any order: a new sensor is tested against the twins present, and a new
  // twin against the sensors present, so the later of the two finds the pair.
  for (int i = 0; i < objects.size(); ++i) Reclassify(*objects[i], dispatcher);
}

btBroadphaseProxy* SplitBroadphase::createProxy(const btVector3& aabb_min, const btVector3& aabb_max, int shape_type,
                                                void* user, int group, int mask, btDispatcher* dispatcher) {
  auto* object = static_cast<btCollisionObject*>(user);
  Actor* actor = ActorOf(object);
  // Count cannot do this for a new object: it requires a broadphase handle, which the object gets
  // only after this call returns.
  if (actor && CouldBeSensor(*object) && !actor->counted_sensor) {
    actor->counted_sensor = true;
    ++sensor_volumes_;
  }
  if (actor && WantsSensor(*object)) {
    // Numbered in the main tree's sequence, so pairs keep the order (and sides) the single tree gave them.
    const int uid = ++main_.m_gid;
    auto* proxy = static_cast<btDbvtProxy*>(
        sensors_.createProxy(aabb_min, aabb_max, shape_type, user, group, mask, dispatcher));
    proxy->m_uniqueId = uid;
    actor->sensor_proxy = true;
    PairSensor(*proxy);
    return proxy;
  }
  btBroadphaseProxy* proxy = main_.createProxy(aabb_min, aabb_max, shape_type, user, group, mask, dispatcher);
  if (actor) {
    actor->sensor_proxy = false;
    if (WantsTwin(*object)) AddTwin(*proxy, dispatcher);
  }
  return proxy;
}

// The twin carries the same client object and filter bits as the main proxy, so pair filters and
// the narrow phase see the real object through it.
void SplitBroadphase::AddTwin(btBroadphaseProxy& main, btDispatcher* dispatcher) {
  auto* object = static_cast<btCollisionObject*>(main.m_clientObject);
  Actor* actor = ActorOf(object);
  if (!actor || actor->twin) return;
  auto* twin = static_cast<btDbvtProxy*>(twins_.createProxy(main.m_aabbMin, main.m_aabbMax, 0, object,
                                                            main.m_collisionFilterGroup,
                                                            main.m_collisionFilterMask, dispatcher));
  // The twin stands for the object: same number, so a pair with a sensor is keyed and ordered as before.
  twin->m_uniqueId = main.m_uniqueId;
  actor->twin = twin;
  twins_list_.push_back(twin);
  PairTwin(*twin);
}

void SplitBroadphase::RemoveTwin(btCollisionObject& object, btDispatcher* dispatcher) {
  Actor* actor = ActorOf(&object);
  if (!actor || !actor->twin) return;
  btDbvtProxy* twin = actor->twin;
  actor->twin = nullptr;
  // The list entry must go before the proxy is freed, because PairSensor reads the leaf of every
  // twin listed.
  twins_list_.erase(std::remove(twins_list_.begin(), twins_list_.end(), twin), twins_list_.end());
  twins_.destroyProxy(twin, dispatcher);  // drops its pairs
  main_.m_needcleanup = true;
}

void SplitBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
  Actor* actor = ActorOf(object);
  if (actor && actor->counted_sensor) {
    actor->counted_sensor = false;
    --sensor_volumes_;
  }
  if (actor && actor->sensor_proxy) {
    actor->sensor_proxy = false;
    sensors_.destroyProxy(proxy, dispatcher);
    return;
  }
  // The twin's pairs point at the twin, not at the main proxy, so destroying the main proxy alone
  // would leave them in the cache.
  if (object) RemoveTwin(*object, dispatcher);
  main_.destroyProxy(proxy, dispatcher);
}

// Tests the leaf boxes, which can be wider than the proxies' own. The cost grows with the number
// of twins.
void SplitBroadphase::PairSensor(btDbvtProxy& sensor) {
  for (btDbvtProxy* twin : twins_list_)
    if (Intersect(twin->leaf->volume, sensor.leaf->volume)) cache_.addOverlappingPair(twin, &sensor);
}

void SplitBroadphase::PairTwin(btDbvtProxy& twin) {
  // Set 0 holds all the sensors: Bullet moves resting leaves to set 1 only in its collide pass,
  // which is never run on the side trees.
  if (!sensors_.m_sets[0].m_root) return;
  SplitTwinCollider collider(cache_, twin);
  sensors_.m_sets[0].collideTV(sensors_.m_sets[0].m_root, twin.leaf->volume, collider);
}

void SplitBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabb_min, const btVector3& aabb_max,
                              btDispatcher* dispatcher) {
  Actor* actor = ActorOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
  if (actor && actor->sensor_proxy) {
    // A leaf placed anew (its box left the old one) meets the twins again, as Bullet's tree search would.
    const unsigned before = sensors_.m_updates_done;
    sensors_.setAabb(proxy, aabb_min, aabb_max, dispatcher);
    // The counter rises only when the leaf's box is replaced. A move that stays inside it adds no
    // pairs and needs no search.
    if (sensors_.m_updates_done != before) {
      PairSensor(*static_cast<btDbvtProxy*>(proxy));
      // The side tree raises its own clean-up flag, but only the main tree's clean-up runs, so its
      // flag must be set here.
      main_.m_needcleanup = true;
    }
    return;
  }
  main_.setAabb(proxy, aabb_min, aabb_max, dispatcher);
  if (actor && actor->twin) {
    const unsigned before = twins_.m_updates_done;
    twins_.setAabb(actor->twin, aabb_min, aabb_max, dispatcher);
    if (twins_.m_updates_done != before) {
      PairTwin(*actor->twin);
      main_.m_needcleanup = true;
    }
  }
}

// Gives the box last recorded on the proxy, which can be tighter than the leaf's box in the tree.
void SplitBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabb_min, btVector3& aabb_max) const {
  aabb_min = proxy->m_aabbMin;
  aabb_max = proxy->m_aabbMax;
}

void SplitBroadphase::rayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback,
                              const btVector3& aabb_min, const btVector3& aabb_max) {
  // The twins' tree is left out of queries: its objects are already in the main tree and would be
  // reported twice.
  main_.rayTest(from, to, callback, aabb_min, aabb_max);
  if (query_sensors && sensors_.m_sets[0].m_root) sensors_.rayTest(from, to, callback, aabb_min, aabb_max);
}

void SplitBroadphase::aabbTest(const btVector3& aabb_min, const btVector3& aabb_max,
                               btBroadphaseAabbCallback& callback) {
  main_.aabbTest(aabb_min, aabb_max, callback);
  if (query_sensors && sensors_.m_sets[0].m_root) sensors_.aabbTest(aabb_min, aabb_max, callback);
}

void SplitBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  // The main tree's clean-up walks every pair in the shared cache, dropping those whose leaves (in whichever
  // tree) no longer meet, so pairs of sensors end as Bullet's own do.
  main_.calculateOverlappingPairs(dispatcher);
}

void SplitBroadphase::getBroadphaseAabb(btVector3& aabb_min, btVector3& aabb_max) const {
  main_.getBroadphaseAabb(aabb_min, aabb_max);
  // An empty tree reports a zero box at the origin, which would stretch the result to reach it.
  // Twins copy boxes already in the main tree, so they add nothing.
  if (sensors_.m_sets[0].m_root) {
    btVector3 lo, hi;
    sensors_.getBroadphaseAabb(lo, hi);
    aabb_min.setMin(lo);
    aabb_max.setMax(hi);
  }
}

void SplitBroadphase::resetPool(btDispatcher* dispatcher) {
  main_.resetPool(dispatcher);
  sensors_.resetPool(dispatcher);
  twins_.resetPool(dispatcher);
}

void SplitBroadphase::Reclassify(btCollisionObject& object, btDispatcher* dispatcher) {
  btBroadphaseProxy* handle = object.getBroadphaseHandle();
  Actor* actor = ActorOf(&object);
  if (!handle || !actor) return;
  Count(object);
  if (WantsSensor(object) != actor->sensor_proxy) {
    // Copied because destroyProxy frees the handle they are read from.
    const btVector3 lo = handle->m_aabbMin, hi = handle->m_aabbMax;
    const int group = handle->m_collisionFilterGroup, mask = handle->m_collisionFilterMask;
    // Frees the pairs' collision algorithms before the proxy goes, the order Bullet uses when it
    // removes an object. The new proxy gets a fresh number, and its contacts start anew.
    cache_.cleanProxyFromPairs(handle, dispatcher);
    destroyProxy(handle, dispatcher);
    object.setBroadphaseHandle(
        createProxy(lo, hi, object.getCollisionShape()->getShapeType(), &object, group, mask, dispatcher));
    main_.m_needcleanup = true;
    return;
  }
  if (actor->sensor_proxy) return;
  // Only the twin comes or goes here; the main proxy and its pairs in the main tree stay as they
  // are.
  if (WantsTwin(object) && !actor->twin)
    AddTwin(*handle, dispatcher);
  else if (!WantsTwin(object) && actor->twin)
    RemoveTwin(object, dispatcher);
}

}  // namespace mc::physics_detail
