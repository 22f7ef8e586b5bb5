// Projectile damage routed by tag to the health classes, and a missile's flight, hit and blast.
#include "combat/ProjectileDamageRouting.h"

#include <memory>

#include <gtest/gtest.h>

#include "city/CivilianHealth.h"
#include "city/EnemyHealth.h"
#include "city/TrafficCarHealth.h"
#include "core/GameManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/runtime/Template.h"
#include "tests/support/HeadlessWorld.h"

namespace mc {
namespace {

struct RoutingWorld {
  RoutingWorld() {
    world.engine.AddSystem<PhysicsWorld>(world.engine);
    world.Create("GameManager").AddComponent<GameManager>();
    shot = &world.Create("Shot").AddComponent<ProjectileDamageRouting>();
    // Each call of Enemy steps the world, so the shot gets a time far longer than the few steps a
    // test takes.
    shot->TimeActive = 100.0f;
  }
  // The step comes after maxHealth is set, because the tests count on Health having started from
  // it: 300 for the soldier, 1000 for the dragon.
  EnemyHealth& Enemy(const char* name, const char* tag, float max_health = 100.0f) {
    GameObject& o = world.Create(name);
    o.SetTag(tag);
    EnemyHealth& health = o.AddComponent<EnemyHealth>();
    health.maxHealth = max_health;
    // A template that builds nothing stands in for the hit effect, so taking damage needs no real
    // particles.
    health.enemyEffectParticles = std::make_shared<const Template>(Template{"HitEffect", [](GameObject&) {}});
    world.Step();
    return health;
  }
  test::HeadlessWorld world;
  ProjectileDamageRouting* shot = nullptr;
};

TEST(ProjectileDamageRoutingTest, RoutesByTagToTheHealthClasses) {
  RoutingWorld w;
  EnemyHealth& soldier = w.Enemy("Soldier", "Enemy", 300.0f);
  GameObject& limb = w.world.Create("Arm");
  limb.GetTransform().SetParent(&soldier.GetTransform(), false);
  // The arm has neither a tag nor a health of its own, so the damage can only arrive by way of its
  // parent.
  w.shot->RouteNormalDamage(limb);  // a limb's volume reaches its owner
  // 300 less one hit of 25.
  EXPECT_FLOAT_EQ(soldier.Health, 275.0f);
  w.shot->RouteExplosionDamage(soldier.Owner());
  // The blast takes all of the remaining 275 from an Enemy, while the Dragon below loses a fixed
  // 200.
  EXPECT_LE(soldier.Health, 0.0f);

  EnemyHealth& dragon = w.Enemy("Dragon", "Dragon", 1000.0f);
  w.shot->RouteNormalDamage(dragon.Owner());
  EXPECT_FLOAT_EQ(dragon.Health, 975.0f);
  w.shot->RouteExplosionDamage(dragon.Owner());
  // 975 less 200. The normal hit before it does not use up the target's one blast.
  EXPECT_FLOAT_EQ(dragon.Health, 775.0f);
  w.shot->RouteExplosionDamage(dragon.Owner());  // one blast reaches a target once
  EXPECT_FLOAT_EQ(dragon.Health, 775.0f);

  EnemyHealth& bystander = w.Enemy("Bystander", "Untagged");
  // The bystander has an EnemyHealth but no matching tag, so it keeps its full 100: the tag
  // decides, not the component.
  w.shot->RouteNormalDamage(bystander.Owner());
  EXPECT_FLOAT_EQ(bystander.Health, 100.0f);

  GameObject& hollow = w.world.Create("HollowEnemy");
  hollow.SetTag("Enemy");
  w.shot->RouteNormalDamage(hollow);
  // Routed twice so that the count of 1 below shows the complaint is logged once, not per hit.
  w.shot->RouteNormalDamage(hollow);
  EXPECT_EQ(w.world.log.Count("HollowEnemy is tagged Enemy but has no health"), 1);
}

TEST(ProjectileDamageRoutingTest, CarsAndPedestriansTakeTwentyFivePerHitAndTheirWholeHealthInABlast) {
  RoutingWorld w;
  GameObject& car = w.world.Create("Car");
  car.SetTag("TrafficCar");
  TrafficCarHealth& car_health = car.AddComponent<TrafficCarHealth>();
  GameObject& walker = w.world.Create("Walker");
  walker.SetTag("NPC");
  CivilianHealth& walker_health = walker.AddComponent<CivilianHealth>();
  GameObject& hollow = w.world.Create("HollowWalker");
  hollow.SetTag("NPC");
  // Gives the health components a step to start up before they are hit.
  w.world.Step();
  w.shot->RouteNormalDamage(car);
  w.shot->RouteNormalDamage(walker);
  // With 25 lost per hit, 65 and 75 mean that the car starts at 90 and the walker at 100.
  EXPECT_EQ(car_health.Health, 65);
  EXPECT_EQ(walker_health.Health, 75);
  w.shot->RouteExplosionDamage(car);
  w.shot->RouteExplosionDamage(walker);
  EXPECT_TRUE(car_health.IsDead);
  EXPECT_TRUE(walker_health.IsDead);
  w.shot->RouteNormalDamage(hollow);
  w.shot->RouteNormalDamage(hollow);
  EXPECT_EQ(w.world.log.Count("HollowWalker is tagged \"NPC\" but has no CivilianHealth"), 1);
}

// The missile starts at the origin facing +Z and strikes the enemy at z = 20. From there the
// nearby one is about 3.2 away, inside the radius of 6, and the far one about 15, well outside.
TEST(ProjectileDamageRoutingTest, MissileFliesHitsAndItsBlastKillsWhatIsNearby) {
  RoutingWorld w;
  EnemyHealth& struck = w.Enemy("Struck", "Enemy");
  struck.GetTransform().SetPosition({0.0f, 0.0f, 20.0f});
  struck.Owner().AddComponent<BoxCollider>(Vec3(1.0f, 2.0f, 1.0f));
  EnemyHealth& nearby = w.Enemy("Nearby", "Enemy");
  nearby.GetTransform().SetPosition({3.0f, 0.0f, 21.0f});
  nearby.Owner().AddComponent<BoxCollider>(Vec3(1.0f, 2.0f, 1.0f));
  EnemyHealth& far = w.Enemy("Far", "Enemy");
  far.GetTransform().SetPosition({15.0f, 0.0f, 21.0f});
  far.Owner().AddComponent<BoxCollider>(Vec3(1.0f, 2.0f, 1.0f));

  GameObject& missile = w.world.Create("Missile");
  missile.AddComponent<ProjectileMover>().Speed = 60.0f;
  ProjectileDamageRouting& damage = missile.AddComponent<ProjectileDamageRouting>();
  damage.Explosive = true;
  damage.DamageRadius = 6.0f;
  // The blast may destroy the missile's object, so it is watched through a Ref, which can be
  // tested afterwards. The plain reference could dangle.
  const Ref<ProjectileDamageRouting> shot = RefOf(damage);
  // At speed 60 the 20 units take about a third of a second, so half a second is enough for the
  // flight and the blast.
  w.world.StepSeconds(0.5);
  EXPECT_LE(struck.Health, 0.0f);
  EXPECT_LE(nearby.Health, 0.0f);
  EXPECT_FLOAT_EQ(far.Health, 100.0f);
  // A spent missile is removed; one still in the scene must at least be spent.
  EXPECT_TRUE(!shot || shot->Spent());
}

}  // namespace
}  // namespace mc
