// Sensors (triggers on a layer that meets only a few layers) live in a broadphase tree of their own and meet
// only the volumes of the layers they watch: they must hear those volumes as any trigger does, never pair
// with each other or with the rest of the world, and still be found by queries that look for them.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/WorldCore.h"
#include "tests/platform/physics/PhysicsTestKit.h"

namespace mc::test {
namespace {

constexpr int kSplitPlayerLayer = 8;
constexpr int kSplitSenseLayer = 12;
constexpr int kSplitOtherLayer = 3;

// The sensors' tree is kept for crowds; these small scenes use it from the first sensor on.
void SplitSenseOnlyThePlayer(PhysicsWorld& physics, int split_above = 0, int split_below = 0) {
  physics.Core().broadphase.split_above = split_above;
  physics.Core().broadphase.split_below = split_below;
  for (int layer = 0; layer < 32; ++layer)
    if (layer != kSplitPlayerLayer) physics.IgnoreLayerCollision(kSplitSenseLayer, layer);
}

const GameObject* SplitProxyOwner(const btBroadphaseProxy* proxy) {
  const auto* actor = physics_detail::ActorOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  return actor && !actor->colliders.empty() && actor->colliders[0] ? &actor->colliders[0]->Owner() : nullptr;
}

// Broadphase pairs of a volume of `object` with a volume of `other`, or with any volume but one of `except`
// (each pair in the cache costs a narrow-phase visit every step).
int SplitPairs(PhysicsWorld& physics, const GameObject& object, const GameObject* other, const GameObject* except) {
  btOverlappingPairCache* cache = physics.Core().broadphase.getOverlappingPairCache();
  int count = 0;
  for (int i = 0; i < cache->getNumOverlappingPairs(); ++i) {
    const btBroadphasePair& pair = cache->getOverlappingPairArray()[i];
    const GameObject* a = SplitProxyOwner(pair.m_pProxy0);
    const GameObject* b = SplitProxyOwner(pair.m_pProxy1);
    if (b == &object) std::swap(a, b);
    if (a != &object) continue;
    if (other ? b == other : b != except) ++count;
  }
  return count;
}

TEST(SplitBroadphase, ASensorThatSeesOnlyThePlayerHearsItEnterStayAndLeaveAndNothingElse) {
  Journal journal;
  PhysicsHarness h;
  SplitSenseOnlyThePlayer(h.physics);
  h.Ground();
  // Range spheres on soldiers (kinematic bodies), overlapping each other, and one static sensor.
  GameObject& soldier_a = h.Sphere("RangeA", Vec3(0, 1, 0), 6.0f, kSplitSenseLayer, true);
  h.Body(soldier_a, 70.0f, false, true);
  soldier_a.AddComponent<ContactLog>(journal);
  GameObject& soldier_b = h.Sphere("RangeB", Vec3(3, 1, 0), 6.0f, kSplitSenseLayer, true);
  h.Body(soldier_b, 70.0f, false, true);
  soldier_b.AddComponent<ContactLog>(journal);
  GameObject& post = h.Sphere("Post", Vec3(-3, 1, 0), 6.0f, kSplitSenseLayer, true);
  post.AddComponent<ContactLog>(journal);
  GameObject& crate = h.Box("Crate", Vec3(20, 1, 0), Vec3(1.0f), kSplitOtherLayer);
  h.Body(crate, 1.0f, false, true);
  GameObject& player = h.Sphere("Player", Vec3(30, 1, 0), 0.5f, kSplitPlayerLayer);
  h.Body(player, 1.0f, false, true);
  h.Step(2);

  physics_detail::SplitBroadphase& bp = h.physics.Core().broadphase;
  EXPECT_EQ(bp.SensorLayers(), 1u << kSplitSenseLayer);
  EXPECT_EQ(bp.SensorCount(), 3) << "the range spheres and the post sit in the sensors' tree";
  EXPECT_EQ(bp.TwinCount(), 1) << "only the player's volume is watched";

  // The player walks through all three and out again; the crate, on another layer, does the same.
  for (GameObject* walker : {&player, &crate}) {
    for (float x = 20.0f; x >= -20.0f; x -= 0.5f) {
      walker->GetTransform().SetPosition({x, 1, 0});
      h.Step();
    }
  }
  for (const char* sensor : {"RangeA", "RangeB", "Post"}) {
    const std::string name = sensor;
    EXPECT_EQ(journal.Count(name + " trigger-enter Player"), 1) << name;
    EXPECT_GT(journal.Count(name + " trigger-stay Player"), 5) << name;
    EXPECT_EQ(journal.Count(name + " trigger-exit Player"), 1) << name;
    EXPECT_FALSE(journal.Has(name + " trigger-enter Crate")) << name;
    EXPECT_FALSE(journal.Has(name + " trigger-enter Ground")) << name;
  }
  EXPECT_FALSE(journal.Has("RangeA trigger-enter RangeB"));
  EXPECT_FALSE(journal.Has("RangeB trigger-enter Post"));

  // Overlapping sensors hold no broadphase pairs with each other, the ground or a crate inside them, while
  // the player inside them has its pair with each.
  crate.GetTransform().SetPosition({1, 1, 0});
  player.GetTransform().SetPosition({0, 1, 0});
  h.Step(3);
  for (GameObject* sensor : {&soldier_a, &soldier_b, &post}) {
    EXPECT_EQ(SplitPairs(h.physics, *sensor, nullptr, &player), 0) << sensor->Name();
    EXPECT_EQ(SplitPairs(h.physics, *sensor, &player, nullptr), 1) << sensor->Name();
  }
}

TEST(SplitBroadphase, QueriesThatLookForTriggersOnTheSensorLayerStillFindSensors) {
  PhysicsHarness h;
  SplitSenseOnlyThePlayer(h.physics);
  GameObject& range = h.Sphere("Range", Vec3(0, 1, 0), 3.0f, kSplitSenseLayer, true);
  h.Body(range, 70.0f, false, true);
  h.Box("Wall", Vec3(0, 1, 10), Vec3(4, 4, 1), kSplitOtherLayer);
  h.Step();

  RaycastHit hit;
  ASSERT_TRUE(h.physics.Raycast({0, 1, -10}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->Owner().Name(), "Range");
  EXPECT_NEAR(hit.distance, 7.0f, 0.05f);
  ASSERT_TRUE(h.physics.Raycast({0, 1, -10}, {0, 0, 1}, hit, 100.0f, kAllLayers, QueryTriggers::Ignore));
  EXPECT_EQ(hit.collider->Owner().Name(), "Wall");
  ASSERT_TRUE(h.physics.Raycast({0, 1, -10}, {0, 0, 1}, hit, 100.0f, ~(1u << kSplitSenseLayer)));
  EXPECT_EQ(hit.collider->Owner().Name(), "Wall");
  EXPECT_EQ(h.physics.RaycastAll({0, 1, -10}, {0, 0, 1}).size(), 2u);
  EXPECT_EQ(h.physics.OverlapSphere({0, 1, 2.5f}, 1.0f).size(), 1u);
  EXPECT_TRUE(h.physics.OverlapSphere({0, 1, 2.5f}, 1.0f, kAllLayers, QueryTriggers::Ignore).empty());
  ASSERT_TRUE(h.physics.SphereCast({-10, 1, 0}, 0.5f, {1, 0, 0}, hit));
  EXPECT_EQ(hit.collider->Owner().Name(), "Range");
}

// Layer rules may change after the volumes are placed: sensors move between the trees and keep hearing
// what their layer meets.
TEST(SplitBroadphase, LayerRulesChangedAfterPlacementMoveSensorsBetweenTheTrees) {
  Journal journal;
  PhysicsHarness h;
  GameObject& range = h.Sphere("Range", Vec3(0, 1, 0), 3.0f, kSplitSenseLayer, true);
  range.AddComponent<ContactLog>(journal);
  GameObject& player = h.Sphere("Player", Vec3(10, 1, 0), 0.5f, kSplitPlayerLayer);
  h.Body(player, 1.0f, false, true);
  GameObject& crate = h.Sphere("Crate", Vec3(-10, 1, 0), 0.5f, kSplitOtherLayer);
  h.Body(crate, 1.0f, false, true);
  auto visit = [&](GameObject& o, float from) {
    o.GetTransform().SetPosition({0, 1, 0});
    h.Step(2);
    o.GetTransform().SetPosition({from, 1, 0});
    h.Step(2);
  };
  h.Step();
  physics_detail::SplitBroadphase& bp = h.physics.Core().broadphase;
  EXPECT_EQ(bp.SensorCount(), 0) << "a trigger meeting every layer stays in the main tree";

  SplitSenseOnlyThePlayer(h.physics);
  visit(player, 10.0f);
  visit(crate, -10.0f);
  EXPECT_EQ(bp.SensorCount(), 1);
  EXPECT_EQ(journal.Count("Range trigger-enter Player"), 1);
  EXPECT_EQ(journal.Count("Range trigger-exit Player"), 1);
  EXPECT_EQ(journal.Count("Range trigger-enter Crate"), 0);

  // The player moves to a layer the sensor ignores, then back; the crate's layer is let in again.
  player.SetLayer(kSplitOtherLayer);
  visit(player, 10.0f);
  EXPECT_EQ(journal.Count("Range trigger-enter Player"), 1);
  player.SetLayer(kSplitPlayerLayer);
  h.physics.IgnoreLayerCollision(kSplitSenseLayer, kSplitOtherLayer, false);
  visit(player, 10.0f);
  visit(crate, -10.0f);
  EXPECT_EQ(journal.Count("Range trigger-enter Player"), 2);
  EXPECT_EQ(journal.Count("Range trigger-enter Crate"), 1);
  EXPECT_EQ(bp.WatchedLayers(), (1u << kSplitPlayerLayer) | (1u << kSplitOtherLayer));

  // Meeting its own layer takes the sensor back to the main tree, where it meets everything it allows.
  h.physics.IgnoreLayerCollision(kSplitSenseLayer, kSplitSenseLayer, false);
  visit(crate, -10.0f);
  EXPECT_EQ(bp.SensorCount(), 0);
  EXPECT_EQ(journal.Count("Range trigger-enter Crate"), 2);
  EXPECT_EQ(journal.Count("Range trigger-exit Crate"), 2);
}

TEST(SplitBroadphase, OnlyACrowdOfSensorsGetsTheirOwnTreeAndTheyKeepHearingThePlayerAcrossTheSwitch) {
  Journal journal;
  PhysicsHarness h;
  SplitSenseOnlyThePlayer(h.physics, 2, 2);
  physics_detail::SplitBroadphase& bp = h.physics.Core().broadphase;
  GameObject& player = h.Sphere("Player", Vec3(0, 1, 0), 0.5f, kSplitPlayerLayer);
  h.Body(player, 1.0f, false, true);
  std::vector<GameObject*> ranges;
  for (int i = 0; i < 3; ++i) {
    ranges.push_back(&h.Sphere("Range" + std::to_string(i), Vec3(0, 1, 0), 4.0f, kSplitSenseLayer, true));
    ranges.back()->AddComponent<ContactLog>(journal);
    h.Step(2);
    EXPECT_EQ(bp.Split(), i == 2) << i + 1 << " sensors";
    EXPECT_EQ(bp.SensorCount(), i == 2 ? 3 : 0);
    EXPECT_EQ(journal.Count(ranges.back()->Name() + " trigger-enter Player"), 1);
  }
  // Moving to the sensors' tree and back drops no contact: no exit, no second enter while the player stays.
  ranges[0]->SetActive(false);
  ranges[1]->SetActive(false);
  h.Step(2);
  EXPECT_FALSE(bp.Split());
  h.Step(3);
  EXPECT_EQ(journal.Count("Range2 trigger-enter Player"), 1);
  EXPECT_EQ(journal.Count("Range2 trigger-exit Player"), 0);
  EXPECT_GT(journal.Count("Range2 trigger-stay Player"), 5);
  player.GetTransform().SetPosition({20, 1, 0});
  h.Step(2);
  EXPECT_EQ(journal.Count("Range2 trigger-exit Player"), 1);
}

}  // namespace
}  // namespace mc::test
