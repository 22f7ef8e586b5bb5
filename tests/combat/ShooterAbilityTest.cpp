// Shooting: the raise delay and release grace, the real-time fire rate, pellets and spread, the reload
// rules, the pool rings and the rocket.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "character/RobotController.h"
#include "combat/BulletLine.h"
#include "combat/IHitable.h"
#include "combat/ObjectPooler.h"
#include "combat/RangedWeapon.h"
#include "combat/RpgProjectile.h"
#include "combat/ShooterAbility.h"
#include "core/EventManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/runtime/Template.h"
#include "platform/runtime/Transform.h"
#include "tests/support/HeadlessWorld.h"

namespace mc::test {
namespace {

// Keeps the amount and the fire flag of the last hit, so a test can tell what one pellet or one
// blast delivered. The rocket tests also use it as the player's health.
class ShooterTestTarget : public Component, public IHitable {
 public:
  int hits = 0;
  float last_amount = 0.0f;
  bool last_fire = false;
  void ApplyDamage(float amount, bool fire) override {
    ++hits;
    last_amount = amount;
    last_fire = fire;
  }
};

struct ShooterTestPool {
  // The root is switched off while it is built, so a tracer found active later must have been
  // shown by a shot.
  static std::shared_ptr<Template> Tracer() {
    return std::make_shared<Template>(Template{"Tracer", [](GameObject& root) {
                                                 root.AddComponent<BulletLine>();
                                                 root.SetActive(false);
                                               }});
  }
};

// A robot at the origin facing +Z with a camera behind it, a hit-scan gun in hand and a target box 10 m
// ahead. No animator: the aim pivot stays at the robot's root.
class ShooterWorld {
 public:
  // Everything lies on the Z axis, with the camera at -3, the robot at 0 and the box at 10, so a
  // shot without spread hits the box.
  ShooterWorld() {
    KVL::EventManager::ClearAll();
    world.engine.AddSystem<PhysicsWorld>(world.engine);
    auto pooler = std::make_shared<ObjectPooler>();
    Pool tracers;
    tracers.poolId = "Tracer";
    tracers.prefab = ShooterTestPool::Tracer();
    tracers.budget = 30;
    pooler->pools.push_back(tracers);
    // Registered before the first step, in which the pooler is initialised. The lambda shares
    // ownership, so the pooler outlives this constructor.
    ObjectPoolerHandler::RegisterAsset("ObjectPooler", [pooler] { return pooler; });

    GameObject& camera = world.Create("Camera");
    camera.GetTransform().SetPosition({0.0f, 0.0f, -3.0f});
    robot = &world.Create("Robot");
    robot->SetTag("Player");
    controller = &robot->AddComponent<RobotController>();
    controller->cameraTrans = camera.GetRef();
    controller->isGrounded = true;
    shooter = &robot->AddComponent<ShooterAbility>();
    controller->allAbilities = {RefOf<CharacterAbility>(*shooter)};

    GameObject& gun_object = world.engine.CreateObject("Gun", &robot->GetTransform());
    gun = &gun_object.AddComponent<RangedWeapon>();
    gun->weaponId = 2;
    gun->raycastShoot = true;
    gun->bullet_Id = "Tracer";
    gun->damage = 35.0f;
    gun->numOfBulletsPerShot = 1.0f;
    gun->fireRate = 0.1f;
    gun->magzineSize = 30.0f;
    gun->currentAmmo = 30.0f;
    gun->totalAmmo = 100.0f;
    gun->range = 50.0f;
    // The gun starts hidden, so it becomes visible only by being equipped.
    gun_object.SetActive(false);

    GameObject& box = world.Create("Target");
    box.GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
    box.AddComponent<BoxCollider>(Vec3(2.0f));
    target = &box.AddComponent<ShooterTestTarget>();

    world.Step();  // the controller initialises the shooter and the pooler
    // Equipping waits for the step above, so that the gun reaches a shooter which is already
    // initialised.
    KVL::EventManager::DoFireEquipWeapon(gun);
  }
  // Drops the handlers while the robot and its gun still exist.
  ~ShooterWorld() { KVL::EventManager::ClearAll(); }

  void Frame(bool fire) {
    InputModel m;
    m.fireInput = fire;
    controller->Input(m);
    world.Step();
  }
  // Frames until the first trigger pull, holding fire; -1 when none within the limit.
  int FramesToFirstShot(int limit = 120) {
    // Watches the fire time rather than the target's hits, so a trigger pull that sends out no
    // pellets is noticed too.
    const float before = gun->lastFireTime;
    // Counting starts at 1, so the result includes the frame that fired: a gun already raised and
    // ready returns 1.
    for (int i = 1; i <= limit; ++i) {
      Frame(true);
      if (gun->lastFireTime != before) return i;
    }
    return -1;
  }

  HeadlessWorld world;
  GameObject* robot = nullptr;
  RobotController* controller = nullptr;
  ShooterAbility* shooter = nullptr;
  RangedWeapon* gun = nullptr;
  ShooterTestTarget* target = nullptr;
};

// Frames of 1/60 s: 0.3 s is 18 steps and 0.1 s is 6 (one more when the float sum lands just short).
TEST(ShooterAbilityTest, FirstShotWaitsForTheRaiseThenTheShorterDelayAfterADrop) {
  ShooterWorld w;
  ASSERT_TRUE(w.shooter->isWeaponActive);
  const int first = w.FramesToFirstShot();
  EXPECT_GE(first, 18);
  EXPECT_LE(first, 19);
  EXPECT_TRUE(w.controller->isAiming);

  // A release of 0.15 s keeps the gun up: the next press fires at once (once the fire rate allows).
  for (int i = 0; i < 9; ++i) w.Frame(false);
  EXPECT_TRUE(w.shooter->isAiming);
  // Nine frames are 0.15 s, longer than the fire rate of 0.1 s and shorter than the release grace,
  // so nothing delays this shot.
  EXPECT_EQ(w.FramesToFirstShot(), 1);

  // A release of 0.25 s lowers it; the raise then takes 0.1 s.
  for (int i = 0; i < 15; ++i) w.Frame(false);
  // Fifteen frames are 0.25 s, which puts the grace between 0.15 s and 0.25 s.
  EXPECT_FALSE(w.shooter->isAiming);
  EXPECT_FALSE(w.controller->isAiming);
  const int again = w.FramesToFirstShot();
  EXPECT_GE(again, 6);
  EXPECT_LE(again, 7);
}

// Leaving the ground lowers the gun even with fire held. After landing the shorter delay of 0.1 s
// applies, not the first raise of 0.3 s.
TEST(ShooterAbilityTest, LeavingTheGroundDropsTheAim) {
  ShooterWorld w;
  w.FramesToFirstShot();
  w.controller->isGrounded = false;
  w.Frame(true);
  EXPECT_FALSE(w.shooter->canShoot);
  w.controller->isGrounded = true;
  const int again = w.FramesToFirstShot();
  EXPECT_GE(again, 6);
  EXPECT_LE(again, 7);
}

TEST(ShooterAbilityTest, FireRateIsRealTimeWhateverTheTimeScale) {
  std::vector<int> pulls;
  for (float scale : {1.0f, 0.25f}) {
    ShooterWorld w;
    w.world.engine.SetTimeScale(scale);
    // The limit is raised because slow motion may stretch the raise: 0.3 s of scaled time at a
    // scale of 0.25 is 72 frames.
    ASSERT_GT(w.FramesToFirstShot(400), 0);
    const int hits_before = w.target->hits;
    for (int i = 0; i < 60; ++i) w.Frame(true);  // one real second
    // With one pellet per shot and the box straight ahead, hits count trigger pulls. At most about
    // ten rounds go in this second, so the magazine of 30 never forces a reload.
    pulls.push_back(w.target->hits - hits_before);
  }
  // Pulls more than 0.1 s of real time apart, slow motion or not.
  EXPECT_EQ(pulls[0], pulls[1]);
  // Pulls must be more than 0.1 s apart, and six frames are only just 0.1 s, so a pull can take
  // seven. 60 / 7 is about 8.6, which gives 8 or 9 pulls depending on where the second starts.
  EXPECT_GE(pulls[0], 8);
  EXPECT_LE(pulls[0], 9);
}

// A fractional pellet count rounds up, so 2.5 gives three pellets, and each pellet shows its own
// tracer.
TEST(ShooterAbilityTest, PelletsAndSpread) {
  struct Case {
    float pellets;
    float spread;
    int hits;     // per trigger pull on the target straight ahead
    int tracers;  // shown
  };
  const Case cases[] = {{0.0f, 0.0f, 0, 0}, {5.0f, 0.0f, 5, 5}, {2.5f, 0.0f, 3, 3}};
  for (const Case& c : cases) {
    ShooterWorld w;
    w.gun->numOfBulletsPerShot = c.pellets;
    w.gun->spread = c.spread;
    // One round and no reserve, so the single pull empties the gun and no reload can refill it
    // before the last check.
    w.gun->currentAmmo = 1.0f;
    w.gun->totalAmmo = 0.0f;
    ASSERT_GT(w.FramesToFirstShot(), 0) << "a trigger pull sets the fire time even without pellets";
    EXPECT_EQ(w.target->hits, c.hits) << c.pellets << " pellets";
    // Each pellet carries the full damage of 35; it is not shared out among them. Without pellets
    // the field keeps its initial 0.
    EXPECT_FLOAT_EQ(w.target->last_amount, c.hits ? 35.0f : 0.0f);
    int shown = 0;
    // Tracers have no tag of their own, so they are picked out by their BulletLine, and the idle
    // ones in the pool by being inactive.
    for (GameObject* o : w.world.engine.FindAllWithTag("Untagged"))
      if (o->GetComponent<BulletLine>() && o->ActiveSelf()) ++shown;
    EXPECT_EQ(shown, c.tracers) << c.pellets << " pellets";
    // One round per trigger pull, however many pellets.
    EXPECT_FLOAT_EQ(w.gun->currentAmmo, 0.0f);
  }
}

// Rounds left in the old magazine are lost: with 12 loaded, the reserve still pays the full 30 and
// falls from 100 to 70. A reserve of 20 loads 20, and infinite ammo fills the magazine without
// touching the reserve.
TEST(ShooterAbilityTest, ReloadReplacesTheMagazine) {
  struct Case {
    float magazine, loaded, reserve;
    bool infinite;
    float loaded_after, reserve_after;
  };
  const Case cases[] = {
      {30.0f, 0.0f, 100.0f, false, 30.0f, 70.0f},
      {30.0f, 12.0f, 100.0f, false, 30.0f, 70.0f},  // replaced, not topped up
      {30.0f, 0.0f, 20.0f, false, 20.0f, 0.0f},
      {30.0f, 0.0f, 0.0f, true, 30.0f, 0.0f},
      {30.0f, 5.0f, 40.0f, true, 30.0f, 40.0f},
  };
  for (const Case& c : cases) {
    ShooterWorld w;
    w.gun->magzineSize = c.magazine;
    w.gun->currentAmmo = c.loaded;
    w.gun->totalAmmo = c.reserve;
    w.gun->infinityAmmo = c.infinite;
    // The flag is set by hand and the completion called directly, so the ammunition rules are
    // tested without a reload animation.
    w.shooter->isReloading = true;
    w.shooter->ReloadingComplete();
    EXPECT_FLOAT_EQ(w.gun->currentAmmo, c.loaded_after);
    EXPECT_FLOAT_EQ(w.gun->totalAmmo, c.reserve_after);
    EXPECT_FALSE(w.shooter->isReloading);
  }
}

TEST(ShooterAbilityTest, EmptyMagazineAsksForAReloadOnlyWithAReserve) {
  ShooterWorld w;
  w.gun->currentAmmo = 0.0f;
  w.gun->totalAmmo = 0.0f;
  // 40 frames are about twice the raise time, so the trigger is really being pulled on the empty
  // gun when no reload is asked for.
  for (int i = 0; i < 40; ++i) w.Frame(true);
  EXPECT_FALSE(w.shooter->isReloading);
  EXPECT_EQ(w.target->hits, 0);
  w.gun->totalAmmo = 10.0f;
  w.Frame(true);
  // A second frame is allowed for the request to show.
  w.Frame(true);
  EXPECT_TRUE(w.shooter->isReloading);
  w.shooter->ReloadingComplete();
  // The reserve holds only 10, so that is all that is loaded.
  EXPECT_FLOAT_EQ(w.gun->currentAmmo, 10.0f);
}

// Equipping null empties the hand, but the gun object still exists, so its untouched 30 and 100
// can be read afterwards.
TEST(ShooterAbilityTest, ReloadCompletingWithoutAGunOnlyClearsTheFlag) {
  ShooterWorld w;
  KVL::EventManager::DoFireEquipWeapon(nullptr);
  EXPECT_FALSE(w.shooter->isWeaponActive);
  w.shooter->isReloading = true;
  w.shooter->ReloadingComplete();
  EXPECT_FALSE(w.shooter->isReloading);
  EXPECT_FLOAT_EQ(w.gun->currentAmmo, 30.0f);
  EXPECT_FLOAT_EQ(w.gun->totalAmmo, 100.0f);
}

TEST(ShooterAbilityTest, HiddenWeaponsLeaveTheHandEmptyUntilShownAgain) {
  ShooterWorld w;
  KVL::EventManager::DoFireShowHideWeapon(false);
  EXPECT_FALSE(w.shooter->isWeaponActive);
  EXPECT_FALSE(w.gun->Owner().ActiveSelf());
  // The raise takes at most 19 frames, so 40 without a shot means that firing is blocked, not
  // merely late.
  EXPECT_EQ(w.FramesToFirstShot(40), -1);
  KVL::EventManager::DoFireShowHideWeapon(true);
  EXPECT_TRUE(w.shooter->isWeaponActive);
  EXPECT_GT(w.FramesToFirstShot(), 0);
}

// ---------------------------------------------------------------------------------------------------------

TEST(ObjectPoolerTest, RingOfFiveAskedForSevenReusesFromTheSecond) {
  HeadlessWorld world;
  ObjectPooler pooler;
  Pool pool;
  pool.poolId = "Tracer";
  pool.prefab = ShooterTestPool::Tracer();
  pooler.pools.push_back(pool);
  pooler.Init(world.engine);
  std::vector<GameObject*> got;
  for (int i = 0; i < 7; ++i) got.push_back(pooler.GetObject("Tracer"));
  for (GameObject* o : got) ASSERT_NE(o, nullptr);
  for (int i = 0; i < 5; ++i)
    for (int j = i + 1; j < 5; ++j) EXPECT_NE(got[i], got[j]);
  EXPECT_EQ(got[5], got[1]);
  EXPECT_EQ(got[6], got[2]);
  // Objects are handed out inactive, so whoever asks for one has to switch it on.
  EXPECT_FALSE(got[6]->ActiveSelf());
  EXPECT_EQ(got[6]->GetTransform().Parent()->Owner().Name(), "pool parent");
}

// Covers a budget of zero, a repeated id and an unknown id. None of them stops the other pools
// from working.
TEST(ObjectPoolerTest, BadPoolsAreSkippedWithOneLogLine) {
  HeadlessWorld world;
  ObjectPooler pooler;
  Pool empty;
  empty.poolId = "Empty";
  empty.prefab = ShooterTestPool::Tracer();
  empty.budget = 0;
  Pool first;
  first.poolId = "Twice";
  first.prefab = ShooterTestPool::Tracer();
  first.budget = 1;
  Pool second = first;
  // The two pools of the same id differ only in budget, which is how the checks below tell the one
  // that was kept.
  second.budget = 3;
  pooler.pools = {empty, first, second};
  pooler.Init(world.engine);
  EXPECT_EQ(world.log.Count("a second pool \"Twice\""), 1);
  EXPECT_EQ(world.log.Count("\"Empty\" has budget 0"), 1);

  EXPECT_EQ(pooler.GetObject("Empty"), nullptr);
  EXPECT_EQ(pooler.GetObject("Missing"), nullptr);
  // Asked for twice so that the single log line below proves the complaint is not repeated.
  EXPECT_EQ(pooler.GetObject("Missing"), nullptr);
  EXPECT_EQ(world.log.Count("no pool \"Missing\""), 1);
  // The first pool of the id is kept: a ring of one.
  GameObject* a = pooler.GetObject("Twice");
  // A ring of one hands out the same object again. The second pool's budget of three would have
  // given a different one.
  EXPECT_EQ(pooler.GetObject("Twice"), a);

  // Init again forgets the objects of the last level.
  pooler.Init(world.engine);
  EXPECT_NE(pooler.GetObject("Twice"), a);
}

// ---------------------------------------------------------------------------------------------------------

class RocketWorld {
 public:
  // The player stands 2 away, nearer than the target at 3 that is hit, so it cannot be spared by
  // distance. The target at 9 marks the outside of the blast.
  RocketWorld() {
    world.engine.AddSystem<PhysicsWorld>(world.engine);
    // Hands out a null pooler, so the rocket tests run without any pool.
    ObjectPoolerHandler::RegisterAsset("ObjectPooler", [] { return std::shared_ptr<ObjectPooler>(); });
    GameObject& r = world.Create("Rocket");
    r.AddComponent<SphereCollider>(0.5f).SetTrigger(true);
    rocket = &r.AddComponent<RpgProjectile>();
    rocket->hasImpact = false;
    near_target = &Target("Near", {3.0f, 0.0f, 0.0f});
    far_target = &Target("Far", {9.0f, 0.0f, 0.0f});
    GameObject& player = world.Create("Player");
    player.SetTag("Player");
    player.GetTransform().SetPosition({0.0f, 0.0f, 2.0f});
    player_volume = &player.AddComponent<BoxCollider>(Vec3(1.0f));
    player_health = &player.AddComponent<ShooterTestTarget>();
    world.Step();
  }

  ShooterTestTarget& Target(const char* name, Vec3 at) {
    GameObject& o = world.Create(name);
    o.GetTransform().SetPosition(at);
    o.AddComponent<BoxCollider>(Vec3(1.0f));
    return o.AddComponent<ShooterTestTarget>();
  }

  HeadlessWorld world;
  RpgProjectile* rocket = nullptr;
  ShooterTestTarget* near_target = nullptr;
  ShooterTestTarget* far_target = nullptr;
  ShooterTestTarget* player_health = nullptr;
  Collider* player_volume = nullptr;
};

TEST(RpgProjectileTest, ExplodesOnceOnTheFirstSolidVolumeAndSparesThePlayer) {
  RocketWorld w;
  BoxCollider& wall = w.world.Create("Wall").AddComponent<BoxCollider>(Vec3(1.0f));
  // The contact is reported by a direct call, so the test does not depend on the rocket's flight.
  // The blast is centred on the rocket, which is still at the origin.
  w.rocket->OnTriggerEnter(wall);
  EXPECT_EQ(w.near_target->hits, 1);
  EXPECT_TRUE(w.near_target->last_fire);
  EXPECT_FLOAT_EQ(w.near_target->last_amount, 100.0f);
  EXPECT_EQ(w.far_target->hits, 0);
  EXPECT_EQ(w.player_health->hits, 0);
  EXPECT_FALSE(w.rocket->Owner().ActiveSelf());
}

// The first contact sets hasCollided for good. The wall met afterwards is ignored, and the rocket
// goes only when its lifetime runs out, by about 8 s.
TEST(RpgProjectileTest, TouchingThePlayerFirstSpendsItWithoutExploding) {
  RocketWorld w;
  w.rocket->OnTriggerEnter(*w.player_volume);
  EXPECT_TRUE(w.rocket->hasCollided);
  EXPECT_TRUE(w.rocket->Owner().ActiveSelf());  // flies on
  BoxCollider& wall = w.world.Create("Wall").AddComponent<BoxCollider>(Vec3(1.0f));
  w.rocket->OnTriggerEnter(wall);
  EXPECT_EQ(w.near_target->hits, 0);
  w.world.StepSeconds(8.1);
  EXPECT_FALSE(w.rocket->Owner().ActiveSelf());
}

// A trigger leaves hasCollided unset, unlike the player's volume, so the rocket can still explode
// on something solid later.
TEST(RpgProjectileTest, FliesThroughTriggers) {
  RocketWorld w;
  SphereCollider& sensor = w.world.Create("Sensor").AddComponent<SphereCollider>(1.0f);
  sensor.SetTrigger(true);
  w.rocket->OnTriggerEnter(sensor);
  EXPECT_FALSE(w.rocket->hasCollided);
  EXPECT_EQ(w.near_target->hits, 0);
}

}  // namespace
}  // namespace mc::test
