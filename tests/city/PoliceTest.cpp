// Police pursuit in the gameplay scene: the car that reaches the player and lets its men out once per life,
// the transformer, the abandoned car, projectiles on police vehicles and the helicopter's fall and reset.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "city/EnemyAIPre.h"
#include "city/EnemyHealth.h"
#include "city/PoliceCarAI.h"
#include "city/PoliceCarHealth.h"
#include "city/Rotator.h"
#include "combat/ProjectileDamageRouting.h"
#include "content/enemies/PoliceVehicles.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Scene.h"
#include "tests/city/SoldierWorld.h"

namespace mc {
namespace {

using test::SoldierWorld;

// The player stands at the origin, so the direction to it is the negated position with the height
// dropped: a vehicle at (0, 0, 24) looks along (0, 0, -1). A position straight above or at the
// origin has no such direction and must not be passed.
Quat PoliceTestFacingPlayer(const Vec3& at) { return LookRotation(Normalized(Vec3(-at.x, 0.0f, -at.z))); }

// Policemen let out so far (alive or pooled), robot policemen included.
int PoliceTestMenCreated(Engine& engine) {
  // The count only grows while men are kept, so a comparison over time shows how many were let
  // out. A man with both flags set still counts once.
  int n = 0;
  for (const EnemyHealth* man : engine.FindAll<EnemyHealth>(true))
    if (man->PoliceEnemy || man->PoliceRobotEnemy) ++n;
  return n;
}

// Entries are counted rather than merely looked up, so a vehicle returned to its pool twice shows
// up as 2.
int PoliceTestTimesInPool(const std::vector<Ref<GameObject>>& pool, const GameObject& vehicle) {
  return static_cast<int>(std::count_if(pool.begin(), pool.end(), [&](const Ref<GameObject>& o) { return o.Get() == &vehicle; }));
}

int PoliceTestTimesInAnyPool(GameManager& gm, const GameObject& vehicle) {
  int n = 0;
  // Pool numbers run from 1 to 5. PoolList gives null outside that range, so widening this loop
  // would dereference a null list.
  for (int pool = 1; pool <= 5; ++pool) n += PoliceTestTimesInPool(*PoliceCarHealth::PoolList(gm, pool), vehicle);
  return n;
}

struct PoliceTestWorld : SoldierWorld {
  // Set for every test built on this world, because the men let out open fire on the player while
  // the tests run on for several seconds.
  PoliceTestWorld() { gm.PlayerInvincible = true; }
  Scene& scene() { return *game.engine().ActiveScene(); }
  // The car is turned towards the origin, not towards the player's current position, so call it
  // before moving the player.
  GameObject& Car(const Vec3& at, const PoliceCarSettings& settings = {}) {
    return BuildPoliceCar(scene(), at, PoliceTestFacingPlayer(at), settings);
  }
};

TEST(PoliceTest, ACarThatReachesThePlayerLetsOutOneOrTwoPolicemenExactlyOncePerLife) {
  struct Case {
    bool dual;
    int men;
  } cases[] = {{false, 1}, {true, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dual ? "dual" : "single");
    PoliceTestWorld w;
    PoliceCarSettings settings;
    settings.dual = c.dual;
    GameObject& car = w.Car({0.0f, 0.0f, 24.0f}, settings);
    PoliceCarAI& ai = *car.GetComponent<PoliceCarAI>();
    w.StepSeconds(1.0);
    // The car starts 24 units away, so a distance below 20 after one second means it has covered
    // more than 4 units.
    EXPECT_LT(w.FlatDistanceToPlayer(car), 20.0f) << "chasing";
    ASSERT_TRUE(w.StepUntil([&] { return ai.PoliceOut; }, 10.0));
    // The 4 units of slack leave room for the car's movement around the moment its range is
    // reached.
    EXPECT_LE(w.FlatDistanceToPlayer(car), police::kCarRangeRadius + 4.0f);
    EXPECT_FALSE(car.GetComponent<NavMeshAgent>()->Enabled());
    // Every case has its own world, so the policemen of the previous case are not in this count.
    EXPECT_EQ(PoliceTestMenCreated(w.game.engine()), c.men);
    w.StepSeconds(0.5);
    EXPECT_TRUE(car.GetComponent<Animator>()->GetCurrentStateInfo(0).IsName("DoorOpen"));
    EXPECT_FALSE(car.GetComponent<AudioSource>()->Enabled()) << "the siren stops once the men are out";

    // The player stays inside the car's range: nobody more gets out, and the men engage and fire.
    w.StepSeconds(4.0);
    EXPECT_EQ(PoliceTestMenCreated(w.game.engine()), c.men);
    GameObject* man = ai.PoliceManObject.Get();
    ASSERT_NE(man, nullptr);
    EXPECT_FALSE(man->GetComponent<Animator>()->ApplyRootMotion()) << "handed to its own AI after 2 s";
    EXPECT_TRUE(man->GetComponent<EnemyAIPre>()->Once);
    EXPECT_TRUE(man->GetComponent<Animator>()->GetBool("Shooting"));
    EXPECT_EQ(ai.PoliceManObjectB.Get() != nullptr, c.dual);

    // Destroyed, pooled, and sent out again: the next life lets its men out once more.
    PoliceCarHealth& health = *car.GetComponent<PoliceCarHealth>();
    // Damage equal to the current health brings it to exactly zero, which is enough to destroy the
    // car.
    health.DealDamage(health.Health);
    // The wait runs a little past the 3 s a destroyed vehicle stays in the scene before it is
    // pooled.
    w.StepSeconds(3.2);
    ASSERT_FALSE(car.ActiveSelf());
    // Switching the object on again starts the second life. PoliceOut must have been cleared by
    // then; if it were still set, the wait below would end at once and no further men would be
    // counted.
    car.SetActive(true);
    ASSERT_TRUE(w.StepUntil([&] { return ai.PoliceOut; }, 10.0));
    w.StepSeconds(2.0);
    // The men of the first life are still counted, so two lives give 2 for the single car and 4
    // for the dual one.
    EXPECT_EQ(PoliceTestMenCreated(w.game.engine()), 2 * c.men);
  }
}

TEST(PoliceTest, ATransformerCarTurnsIntoAChasingRobotPolicemanAndWithdrawsSilently) {
  PoliceTestWorld w;
  PoliceCarSettings settings;
  settings.transformer = true;
  // Pool 4 is the list PolicePoolListD, which is searched below.
  settings.pool_number = 4;
  GameObject& car = w.Car({0.0f, 0.0f, 24.0f}, settings);
  PoliceCarAI& ai = *car.GetComponent<PoliceCarAI>();
  const int coins = w.gm.Coins;
  // The car is built directly and nothing here adds it to the counter, so the check further down
  // compares with this starting value instead of a fixed number.
  const int active_before = w.gm.ActivePoliceCars;
  ASSERT_TRUE(w.StepUntil([&] { return ai.PoliceOut; }, 10.0));
  GameObject* robot = ai.PoliceManObject.Get();
  ASSERT_NE(robot, nullptr);
  EXPECT_TRUE(robot->GetComponent<EnemyHealth>()->PoliceRobotEnemy);
  EXPECT_TRUE(robot->GetComponent<EnemyAIPre>()->Enabled());
  EXPECT_TRUE(robot->GetComponent<NavMeshAgent>()->Enabled());
  EXPECT_EQ(ai.PoliceManObjectB.Get(), nullptr) << "one robot, never two";

  // Much shorter than the 3 s wait after a destruction: a transformer leaves the scene soon after
  // its robot is out.
  w.StepSeconds(0.6);
  EXPECT_FALSE(car.ActiveSelf());
  EXPECT_EQ(PoliceTestTimesInPool(w.gm.PolicePoolListD, car), 1);
  // IsDead stays false because the car withdraws instead of being destroyed. The unchanged coins
  // and the missing pickup below follow the same distinction.
  EXPECT_FALSE(car.GetComponent<PoliceCarHealth>()->IsDead);
  EXPECT_FALSE(w.gm.HealthPickUpActive) << "a withdrawal leaves no pickup";
  EXPECT_EQ(w.gm.Coins, coins);
  EXPECT_EQ(w.gm.ActivePoliceCars, active_before - 1) << "a pursuing car frees its slot, even below zero";
  EXPECT_NEAR(car.GetTransform().LocalScale().x, PoliceCarHealth::kTransformerScale, 1e-4f);
  EXPECT_TRUE(robot->ActiveSelf()) << "the robot fights on";
}

TEST(PoliceTest, ACarLeftMoreThan100UnitsBehindWithItsMenOutGoesBackToItsPoolWithoutALoss) {
  // The two distances lie on either side of the 100 unit limit, so 95 must leave the car waiting
  // and 105 must send it back.
  struct Case {
    float distance;
    bool withdrawn;
  } cases[] = {{95.0f, false}, {105.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    PoliceTestWorld w;
    GameObject& car = w.Car({0.0f, 0.0f, 24.0f});
    PoliceCarAI& ai = *car.GetComponent<PoliceCarAI>();
    ASSERT_TRUE(w.StepUntil([&] { return ai.PoliceOut; }, 10.0));
    const int coins = w.gm.Coins;
    const int kills = w.gm.EnemyKillCount;
    // The player drives off (the car's agent is off while it waits, so the car stays where it is).
    RigidBody& body = *w.player.GetComponent<RigidBody>();
    // The ground reaches only 30 units from the origin, so the player is about to be placed beyond
    // its edge. With gravity or leftover velocity it would drift or fall, and the distance under
    // test would change.
    body.SetUseGravity(false);
    body.SetVelocity(Vec3(0.0f));
    const Vec3 car_at = car.GetTransform().Position();
    // The offset is taken from the car's actual position, since where it stopped depends on the
    // chase. The distance is therefore exactly the case's value when the player is placed.
    w.player.GetTransform().SetPosition(car_at + Vec3(0.0f, 0.0f, c.distance));
    w.Step(3);
    EXPECT_EQ(!car.ActiveSelf(), c.withdrawn);
    EXPECT_EQ(PoliceTestTimesInPool(w.gm.PolicePoolList, car), c.withdrawn ? 1 : 0);
    PoliceCarHealth& health = *car.GetComponent<PoliceCarHealth>();
    EXPECT_FALSE(health.DeathExplosion.Get()->ActiveSelf()) << "no explosion";
    // Health equal to _Health means full health: neither waiting nor withdrawing costs the car
    // anything.
    EXPECT_EQ(health.Health, health._Health);
    EXPECT_FALSE(w.gm.HealthPickUpActive);
    EXPECT_EQ(w.gm.Coins, coins);
    EXPECT_EQ(w.gm.EnemyKillCount, kills);
    if (c.withdrawn) {
      // Cleared on withdrawal, so that the next life of the pooled car can let its men out again.
      EXPECT_FALSE(ai.PoliceOut);
    }
  }
}

// Each kind of vehicle is hit once directly and once by a blast. The pool column is the pool its
// builder assigns by default: 1 for the car, 2 for the tank, 3 for the helicopter.
TEST(PoliceTest, AnyProjectileHitOrBlastDestroysAPoliceVehicleOutrightAndPaysNothing) {
  enum Kind { kCar, kTank, kHelicopter };
  struct Case {
    Kind kind;
    bool blast;
    int pool;
  } cases[] = {{kCar, false, 1}, {kCar, true, 1}, {kTank, false, 2}, {kTank, true, 2}, {kHelicopter, false, 3},
               {kHelicopter, true, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + (c.blast ? " blast" : " hit"));
    PoliceTestWorld w;
    const Vec3 at{0.0f, 0.0f, 25.0f};
    GameObject& vehicle = c.kind == kCar    ? w.Car(at)
                          : c.kind == kTank ? BuildPoliceTank(w.scene(), at, PoliceTestFacingPlayer(at))
                                            : BuildPoliceHelicopter(w.scene(), at, PoliceTestFacingPlayer(at));
    w.Step(2);
    PoliceCarHealth& health = *vehicle.GetComponent<PoliceCarHealth>();
    // Taken after the vehicle exists and before the shot, so that a reward of any size would show
    // as a difference.
    const int coins = w.gm.Coins, xp = w.gm.XP, kills = w.gm.EnemyKillCount;
    // The shot strikes a part of the body; the damage goes to the vehicle it belongs to.
    GameObject& part = vehicle.GetComponentInChildren<MeshRenderer>()->Owner();
    // The routing component is called directly on a bare object. No projectile flies, so neither
    // aim nor collision timing affects the result.
    ProjectileDamageRouting& shot = w.game.engine().CreateObject("Shot").AddComponent<ProjectileDamageRouting>();
    if (c.blast)
      shot.RouteExplosionDamage(part);
    else
      shot.RouteNormalDamage(part);
    EXPECT_TRUE(health.IsDead);
    // At most zero rather than exactly zero, because a projectile's damage may exceed the health
    // that was left.
    EXPECT_LE(health.Health, 0);
    EXPECT_TRUE(health.DeathExplosion.Get()->ActiveInHierarchy());
    EXPECT_EQ(w.gm.Coins, coins);
    EXPECT_EQ(w.gm.XP, xp);
    EXPECT_EQ(w.gm.EnemyKillCount, kills);
    EXPECT_EQ(w.gm.HealthPickUpActive, c.kind != kHelicopter) << "ground vehicles leave a pickup";
    // A second shot at the wreck neither heals it nor reports a second loss.
    const int wreck = health.Health;
    shot.RouteNormalDamage(part);
    // Health keeps falling on a wreck. A second loss would show below as a second pool entry.
    EXPECT_LT(health.Health, wreck);
    // The time is counted from the first shot. The second one must not put off the pooling.
    w.StepSeconds(3.1);
    EXPECT_FALSE(vehicle.ActiveSelf());
    EXPECT_EQ(PoliceTestTimesInPool(*PoliceCarHealth::PoolList(w.gm, c.pool), vehicle), 1);
    // Pooling restores full health, so a vehicle sent out again does not start as a wreck.
    EXPECT_EQ(health.Health, health._Health);
  }
}

TEST(PoliceTest, ADestroyedHelicopterFallsSpinsAndIsPooled3sLaterWithItsRotorReset) {
  PoliceTestWorld w;
  const Vec3 at{0.0f, 0.0f, 25.0f};
  GameObject& heli = BuildPoliceHelicopter(w.scene(), at, PoliceTestFacingPlayer(at));
  w.StepSeconds(0.5);
  PoliceCarHealth& health = *heli.GetComponent<PoliceCarHealth>();
  Rotator& rotor = *health.HeliCopterRotator.Get();
  Transform& airframe = *heli.GetTransform().Find("Airframe");
  // The dot product with the world's Z axis turns the rotor's heading into one number, so a single
  // comparison after a few frames shows whether it has turned.
  const float rotor_turn = Dot(rotor.GetTransform().Forward(), Vec3(0.0f, 0.0f, 1.0f));
  w.Step(5);
  EXPECT_NE(Dot(rotor.GetTransform().Forward(), Vec3(0.0f, 0.0f, 1.0f)), rotor_turn) << "the rotor turns";
  // Measured on the Airframe child, since that is the part whose fall is compared below.
  const float height = airframe.Position().y;
  EXPECT_GT(height, 10.0f);

  health.DealDamage(health.Health);
  // Read with no step in between: the rotor must stop and gravity come on within the DealDamage
  // call.
  EXPECT_EQ(rotor.Speed, 0.0f);
  RigidBody& body = *heli.GetComponent<RigidBody>();
  EXPECT_TRUE(body.UseGravity());
  w.StepSeconds(0.5);
  EXPECT_LT(airframe.Position().y, height - 0.5f) << "falling";
  EXPECT_GT(Length(body.AngularVelocity()), 1.0f) << "spinning";
  EXPECT_TRUE(heli.ActiveSelf());

  // Together with the half second above this makes 3.1 s since the destruction, just past the 3 s
  // delay.
  w.StepSeconds(2.6);
  EXPECT_FALSE(heli.ActiveSelf());
  EXPECT_EQ(PoliceTestTimesInPool(w.gm.PolicePoolListC, heli), 1);
  // The fall changed the rotor speed, gravity and IsDead. All three must be back at their starting
  // values, or the next life would begin as a falling wreck.
  EXPECT_EQ(rotor.Speed, PoliceCarHealth::kRotorSpeed);
  EXPECT_FALSE(body.UseGravity());
  EXPECT_FALSE(health.IsDead);

  // A withdrawal of a vehicle already back in its pool leaves it there once.
  health.DeadWithoutFight();
  // The count stays at 1. A double entry would let the same helicopter be handed out twice.
  EXPECT_EQ(PoliceTestTimesInPool(w.gm.PolicePoolListC, heli), 1);
}

// Numbers 0 and 6 lie just outside the valid range of 1 to 5 and have no list. A vehicle numbered
// 0 must still be switched off when destroyed, without being stored anywhere.
TEST(PoliceTest, AVehicleWithPoolNumberZeroIsNeverInAPoolList) {
  PoliceTestWorld w;
  PoliceCarSettings settings;
  settings.pool_number = 0;
  GameObject& car = w.Car({0.0f, 0.0f, 25.0f}, settings);
  w.Step(2);
  EXPECT_EQ(PoliceCarHealth::PoolList(w.gm, 0), nullptr);
  EXPECT_EQ(PoliceCarHealth::PoolList(w.gm, 6), nullptr);
  PoliceCarHealth& health = *car.GetComponent<PoliceCarHealth>();
  health.DealDamage(health.Health);
  w.StepSeconds(3.1);
  EXPECT_FALSE(car.ActiveSelf());
  EXPECT_EQ(PoliceTestTimesInAnyPool(w.gm, car), 0);
  // The car is revived to try the second way out, the withdrawal through its AI, which must not
  // store it either.
  car.SetActive(true);
  car.GetComponent<PoliceCarAI>()->DeadWithoutFight();
  EXPECT_EQ(PoliceTestTimesInAnyPool(w.gm, car), 0);
}

}  // namespace
}  // namespace mc
