// ApplyDamageToEnemyOnTrigger: ramming damage above the speed limit only, by tag, and the blast around it.
#include "combat/ApplyDamageToEnemyOnTrigger.h"

#include <string>

#include <gtest/gtest.h>

#include "city/CutMeshOnDeath.h"
#include "city/PoliceCarHealth.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/runtime/Time.h"
#include "tests/support/HeadlessWorld.h"

namespace mc {
namespace {

// A weightless rammer at the origin moving along +Z with a 2 m trigger, a bystander body beside it inside
// the blast radius, and a target overlapping the trigger. One physics step per frame.
struct RamScene {
  explicit RamScene(float speed) {
    RigidBody& body = rammer.AddComponent<RigidBody>();
    body.SetUseGravity(false);
    rammer.AddComponent<BoxCollider>(Vec3(2.0f)).SetTrigger(true);
    ram = &rammer.AddComponent<ApplyDamageToEnemyOnTrigger>();
    body.SetVelocity(Vec3(0.0f, 0.0f, speed));

    bystander.GetTransform().SetPosition(Vec3(1.6f, 0.0f, 0.0f));
    bystander.AddComponent<BoxCollider>(Vec3(0.4f));
    bystander.AddComponent<RigidBody>().SetUseGravity(false);
  }
  // A simple cut-mesh enemy (100 health), its health on the struck object or on its parent.
  CutMeshOnDeath& Target(const std::string& tag, bool health_on_parent = false) {
    GameObject& root = world.Create("Root");
    root.GetTransform().SetPosition(Vec3(0.0f, 0.0f, 0.6f));
    GameObject& struck = health_on_parent ? world.engine.CreateObject("Part", &root.GetTransform()) : root;
    struck.SetTag(tag);
    struck.AddComponent<BoxCollider>(Vec3(0.5f));
    RigidBody& body = struck.AddComponent<RigidBody>();
    body.SetKinematic(true);
    CutMeshOnDeath& cut = root.AddComponent<CutMeshOnDeath>();
    cut.isSimpleEnemies = true;
    return cut;
  }

  test::HeadlessWorld world{Time::kFixedStep};
  PhysicsWorld& physics = world.engine.AddSystem<PhysicsWorld>(world.engine);
  GameObject& rammer = world.Create("Rammer");
  GameObject& bystander = world.Create("Bystander");
  ApplyDamageToEnemyOnTrigger* ram = nullptr;
};

TEST(StrikeVolumeRamTest, OnlyABodyFasterThanTheLimitDamagesAndBlasts) {
  const struct {
    float speed;
    bool rams;
  } cases[] = {{6.0f, true}, {5.0f, false}, {0.0f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.speed);
    RamScene scene(c.speed);
    CutMeshOnDeath& enemy = scene.Target("Enemy");
    scene.world.Step(2);  // the entry, then the step that carries the blast's force
    EXPECT_FLOAT_EQ(enemy.maxHealth, c.rams ? 100.0f - ApplyDamageToEnemyOnTrigger::kRamDamage : 100.0f);

    const Vec3 v = scene.bystander.GetComponent<RigidBody>()->Velocity();
    if (c.rams) {
      EXPECT_GT(v.x, 0.0f) << "the bystander is pushed away from the rammer";
      EXPECT_GT(v.y, 0.0f) << "and lifted";
    } else {
      EXPECT_LT(Length(v), 1e-5f);
    }
  }
}

TEST(StrikeVolumeRamTest, ABotsPartDamagesTheCutMeshAboveItWhileOtherTagsTakeNothing) {
  const struct {
    const char* tag;
    bool on_parent;
    bool damaged;
  } cases[] = {{"BotsAI", true, true}, {"BotsAI", false, true}, {"Enemy", true, false}, {"Untagged", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + (c.on_parent ? " on parent" : " on self"));
    RamScene scene(8.0f);
    CutMeshOnDeath& cut = scene.Target(c.tag, c.on_parent);
    scene.world.Step();
    EXPECT_FLOAT_EQ(cut.maxHealth, c.damaged ? 100.0f - ApplyDamageToEnemyOnTrigger::kRamDamage : 100.0f);
  }
}

TEST(StrikeVolumeRamTest, RammingAPoliceVehicleDeals300) {
  RamScene scene(8.0f);
  GameObject& police = scene.world.Create("PoliceCar");
  police.GetTransform().SetPosition(Vec3(0.0f, 0.0f, 0.6f));
  police.SetTag("Police");
  police.AddComponent<BoxCollider>(Vec3(0.5f));
  police.AddComponent<RigidBody>().SetKinematic(true);
  PoliceCarHealth& health = police.AddComponent<PoliceCarHealth>();
  health.Health = health._Health = 1000;
  scene.world.Step();
  EXPECT_EQ(health.Health, 1000 - ApplyDamageToEnemyOnTrigger::kRamDamage);
}

}  // namespace
}  // namespace mc
