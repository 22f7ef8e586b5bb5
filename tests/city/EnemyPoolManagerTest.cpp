// Tests of the one-off box scatter.
#include "city/EnemyPoolManager.h"

#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/runtime/Template.h"
#include "tests/support/HeadlessWorld.h"

namespace mc::test {
namespace {

// Scatters copies of a template over a box area on the manager's first frame and checks their
// number, names and places; a second test leaves the box out and expects a log line instead. The
// copies become children of the area, beside one empty child that is made in both tests, so counts
// on the area include it. The manager's fields have to be filled before the first step, because
// the scatter runs once and later frames add nothing.
TEST(EnemyWavesScatterTest, CopiesOfTheFirstTemplateLandOnTheGroundPlaneInsideTheAreasWorldBounds) {
  HeadlessWorld world;
  GameObject& area = world.Create("SpawnArea");
  // Turned a quarter about Y, so its 20 x 10 box covers x 95..105 and z -10..10 in the world.
  area.GetTransform().SetPosition({100.0f, 5.0f, 0.0f});
  area.GetTransform().SetRotation(Euler(0.0f, 90.0f, 0.0f));
  area.AddComponent<BoxCollider>(Vec3(20.0f, 2.0f, 10.0f)).SetTrigger(true);
  auto first = std::make_shared<Template>(Template{"Civilian", [](GameObject&) {}});
  auto second = std::make_shared<Template>(Template{"Other", [](GameObject&) {}});
  auto& manager = world.Create("EnemyPoolManager").AddComponent<EnemyPoolManager>();
  manager.totalEnemiesToSpawn = 25;
  manager.spawnArea = area.GetRef();
  // Two templates with different names, so the name check on each copy shows that the second one
  // is not drawn.
  manager.civilianPrefabs = {first, second};
  world.Step();

  ASSERT_TRUE(manager.Civilians);
  EXPECT_EQ(manager.Civilians->Name(), "NPC_Civilians");
  int copies = 0;
  bool spread_x = false, spread_z = false;
  for (Transform* child : area.GetTransform().Children()) {
    // The empty child shares the parent with the copies, so it is checked and skipped before
    // counting.
    if (child->Owner().Name() == "CiviliansEmptyChild") {
      EXPECT_EQ(child->LocalPosition(), Vec3(0.0f));
      EXPECT_EQ(child->LocalScale(), Vec3(1.0f));
      continue;
    }
    ++copies;
    EXPECT_EQ(child->Owner().Name(), "Civilian");
    const Vec3 p = child->Position();
    EXPECT_NEAR(p.y, 0.0f, 1e-4f);
    EXPECT_GE(p.x, 95.0f - 1e-3f);
    EXPECT_LE(p.x, 105.0f + 1e-3f);
    EXPECT_GE(p.z, -10.0f - 1e-3f);
    EXPECT_LE(p.z, 10.0f + 1e-3f);
    // Half of the 5 m half width: at least one copy must lie further out, so a cluster at the
    // centre fails.
    spread_x |= std::abs(p.x - 100.0f) > 2.5f;
    spread_z |= std::abs(p.z) > 5.0f;  // beyond the unturned box's half depth
  }
  EXPECT_EQ(copies, 25);
  EXPECT_TRUE(spread_x);
  EXPECT_TRUE(spread_z);

  world.Step(10);
  // 25 copies plus the empty child.
  EXPECT_EQ(area.GetTransform().ChildCount(), 26);  // once only
}

TEST(EnemyWavesScatterTest, AnAreaWithoutABoxIsReportedAndScattersNothing) {
  HeadlessWorld world;
  GameObject& area = world.Create("SpawnArea");
  auto& manager = world.Create("EnemyPoolManager").AddComponent<EnemyPoolManager>();
  manager.spawnArea = area.GetRef();
  manager.civilianPrefabs = {std::make_shared<Template>(Template{"Civilian", [](GameObject&) {}})};
  world.Step();
  EXPECT_TRUE(world.log.Contains("EnemyPoolManager: spawnArea SpawnArea has no box volume"));
  EXPECT_EQ(area.GetTransform().ChildCount(), 1);  // the empty child only
}

}  // namespace
}  // namespace mc::test
