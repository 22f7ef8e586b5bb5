// The content-wired shooters: the screen-centre rifle hits once per muzzle event, and the blaster's bolt
// makes one impact, only on a hit, that goes away by itself.
#include <memory>

#include <gtest/gtest.h>

#include "city/EnemyHealth.h"
#include "combat/BlasterWeapon.h"
#include "combat/CharacterShootingController.h"
#include "platform/input/InputRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Template.h"
#include "platform/runtime/Transform.h"
#include "tests/support/HeadlessWorld.h"

namespace mc::test {
namespace {

// Runs the two shooters in a headless world, stepping time by hand and reading the results from
// the shot counter, the hit flags, the enemy's health and the number of effect objects. The
// effects are empty templates with known names, so SimpleShootersCount finds them by comparing
// names among the objects tagged "Untagged"; an effect given another tag would not be counted.
// Both tests add the physics system before any collider, then check the count twice: while the
// effects live and after they should be gone.
int SimpleShootersCount(const Engine& engine, const char* name) {
  int n = 0;
  for (GameObject* o : engine.FindAllWithTag("Untagged"))
    if (o->Name() == name) ++n;
  return n;
}

TEST(CharacterShootingControllerTest, OneHitPerMuzzleEventHoweverLongTheButtonIsHeld) {
  HeadlessWorld world;
  world.engine.AddSystem<PhysicsWorld>(world.engine);
  GameObject& camera = world.Create("Camera");
  camera.SetTag("MainCamera");
  camera.AddComponent<Camera>();
  GameObject& shooter = world.Create("Shooter");
  CharacterShootingController& rifle = shooter.AddComponent<CharacterShootingController>();
  rifle.GunHit = std::make_shared<Template>(Template{"GunHit", [](GameObject&) {}});
  GameObject& soldier = world.Create("Soldier");
  soldier.SetTag("Enemy");
  // The camera keeps its default pose, so the soldier stands 10 along +Z, where a ray through the
  // screen centre has to meet its box.
  soldier.GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
  soldier.AddComponent<BoxCollider>(Vec3(2.0f));
  EnemyHealth& health = soldier.AddComponent<EnemyHealth>();
  // Set before the first step, because Health is expected to start from it, and high enough to
  // leave room for three shots.
  health.maxHealth = 1000.0f;
  world.Step();
  world.engine.Input().SetButton("RobotGunFire", true);
  world.Step(10);
  EXPECT_EQ(rifle.shotsFired(), 0);  // no muzzle event, no hit
  for (int i = 0; i < 3; ++i) {
    rifle.ActivateGunMuzzle();
    world.Step(5);
  }
  EXPECT_EQ(rifle.shotsFired(), 3);
  EXPECT_FLOAT_EQ(health.Health, 1000.0f - 3 * CharacterShootingController::kShotDamage);
  EXPECT_EQ(SimpleShootersCount(world.engine, "GunHit"), 3);
  world.StepSeconds(CharacterShootingController::kGunHitLifetime + 0.1);
  EXPECT_EQ(SimpleShootersCount(world.engine, "GunHit"), 0);
}

TEST(BlasterBulletTest, ImpactOnlyOnAHitAndOnlyOnce) {
  HeadlessWorld world;
  world.engine.AddSystem<PhysicsWorld>(world.engine);
  auto impact = std::make_shared<Template>(Template{"BoltImpact", [](GameObject&) {}});
  auto make_bolt = [&](Vec3 at) -> BlasterBullet& {
    GameObject& bolt = world.Create("Bolt");
    bolt.GetTransform().SetPosition(at);
    BlasterBullet& b = bolt.AddComponent<BlasterBullet>();
    b.Speed = 30.0f;
    b.LifeTime = 5.0f;
    b.ImpactEffect = impact;
    return b;
  };
  GameObject& wall = world.Create("Wall");
  wall.GetTransform().SetPosition({0.0f, 0.0f, 5.0f});
  wall.AddComponent<BoxCollider>(Vec3(4.0f, 4.0f, 0.5f));
  BlasterBullet& hitting = make_bolt(Vec3(0.0f));
  // Starts 20 to the side, well clear of the wall. The other bolt has 5 to cover at speed 30,
  // about 0.17 s.
  BlasterBullet& missing = make_bolt({20.0f, 0.0f, 0.0f});
  world.Step(30);
  EXPECT_TRUE(hitting.HasHit());
  EXPECT_FALSE(missing.HasHit());
  EXPECT_EQ(SimpleShootersCount(world.engine, "BoltImpact"), 1);
  // 5.5 s also outlasts the missing bolt's LifeTime of 5, so the zero below covers the end of the
  // bolt that struck nothing too.
  world.StepSeconds(5.5);
  EXPECT_EQ(SimpleShootersCount(world.engine, "BoltImpact"), 0);
}

}  // namespace
}  // namespace mc::test
