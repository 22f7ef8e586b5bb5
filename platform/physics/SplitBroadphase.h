// SplitBroadphase (internal, implemented in WorldCore.cpp): the world's broadphase in two trees sharing one
// pair cache. Most volumes sit in one tree, as in Bullet's own broadphase. Triggers on a layer that meets
// only a few other layers (sensors, such as a crowd's range spheres that look only for the player) sit in a
// tree of their own once there are many of them; that tree is searched only by twins of the volumes on the
// layers the sensors meet. So a crowd's large range spheres never meet each other's boxes, nor the boxes of
// every soldier that moves among them, nor rays that look for other layers; the pairs a sensor does have,
// and their contacts, are the ones the single tree gave.
#pragma once

#include <btBulletCollisionCommon.h>

#include <array>
#include <cstdint>
#include <vector>

namespace mc::physics_detail {

class SplitBroadphase : public btBroadphaseInterface {
 public:
  // A sensor layer meets at most this many layers, and not its own.
  static constexpr int kSensorMaxLayers = 4;

  // `layer_masks`: bit b of entry a says layer a meets layer b; read whenever the layers are sorted again.
  explicit SplitBroadphase(const std::array<std::uint32_t, 32>& layer_masks);
  ~SplitBroadphase() override;
  SplitBroadphase(const SplitBroadphase&) = delete;
  SplitBroadphase& operator=(const SplitBroadphase&) = delete;

  btBroadphaseProxy* createProxy(const btVector3& aabb_min, const btVector3& aabb_max, int shape_type, void* user,
                                 int group, int mask, btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabb_min, const btVector3& aabb_max,
               btDispatcher* dispatcher) override;
  void getAabb(btBroadphaseProxy* proxy, btVector3& aabb_min, btVector3& aabb_max) const override;
  void rayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback,
               const btVector3& aabb_min = btVector3(0, 0, 0), const btVector3& aabb_max = btVector3(0, 0, 0)) override;
  void aabbTest(const btVector3& aabb_min, const btVector3& aabb_max, btBroadphaseAabbCallback& callback) override;
  void calculateOverlappingPairs(btDispatcher* dispatcher) override;
  btOverlappingPairCache* getOverlappingPairCache() override { return &cache_; }
  const btOverlappingPairCache* getOverlappingPairCache() const override { return &cache_; }
  void getBroadphaseAabb(btVector3& aabb_min, btVector3& aabb_max) const override;
  void resetPool(btDispatcher* dispatcher) override;
  void printStats() override {}

  // The sensors' tree is used once this many volumes could sit in it, and left again below the lower count:
  // with few sensors the main tree costs no more, and its pair order (hence callback order) stays as it was.
  int split_above = 160;
  int split_below = 96;

  // Whether the number of would-be sensors crossed a threshold since the last Regroup.
  bool WantsRegroup() const { return split_on_ ? sensor_volumes_ < split_below : sensor_volumes_ > split_above; }
  // Sorts the layers again (after the layer rules changed, when `rules_changed`), decides whether to split,
  // and moves every object's proxy to the tree it now belongs in.
  void Regroup(btCollisionObjectArray& objects, bool rules_changed, btDispatcher* dispatcher);
  // Puts an object's proxy in the tree its layer and kind now ask for (after a layer change).
  void Reclassify(btCollisionObject& object, btDispatcher* dispatcher);

  std::uint32_t SensorLayers() const { return sensor_layers_; }
  std::uint32_t WatchedLayers() const { return watched_layers_; }
  int SensorCount() const { return sensors_.m_sets[0].m_leaves; }
  int TwinCount() const { return static_cast<int>(twins_list_.size()); }
  bool InSensorTree(const btCollisionObject& object) const;
  int WouldBeSensorCount() const { return sensor_volumes_; }
  bool Split() const { return split_on_; }

  // Whether the running query can find sensors; queries that look only at other layers skip their tree.
  bool query_sensors = true;
  class QueryScope {
   public:
    QueryScope(SplitBroadphase& broadphase, bool sensors) : bp_(broadphase), saved_(broadphase.query_sensors) {
      bp_.query_sensors = sensors;
    }
    ~QueryScope() { bp_.query_sensors = saved_; }
    QueryScope(const QueryScope&) = delete;
    QueryScope& operator=(const QueryScope&) = delete;

   private:
    SplitBroadphase& bp_;
    bool saved_;
  };

 private:
  bool CouldBeSensor(const btCollisionObject& object) const;
  void Count(btCollisionObject& object);
  bool WantsSensor(const btCollisionObject& object) const;
  bool WantsTwin(const btCollisionObject& object) const;
  void AddTwin(btBroadphaseProxy& main, btDispatcher* dispatcher);
  void RemoveTwin(btCollisionObject& object, btDispatcher* dispatcher);
  void PairSensor(btDbvtProxy& sensor);
  void PairTwin(btDbvtProxy& twin);

  const std::array<std::uint32_t, 32>& layer_masks_;
  btHashedOverlappingPairCache cache_;
  btDbvtBroadphase main_;
  btDbvtBroadphase sensors_;
  btDbvtBroadphase twins_;
  std::vector<btDbvtProxy*> twins_list_;
  std::uint32_t candidate_sensors_ = 0;  // layers whose triggers would be sensors
  std::uint32_t candidate_watched_ = 0;
  std::uint32_t sensor_layers_ = 0;  // in force: the candidates while split, else none
  std::uint32_t watched_layers_ = 0;
  int sensor_volumes_ = 0;  // volumes on candidate layers, wherever they sit
  bool split_on_ = false;
};

}  // namespace mc::physics_detail
