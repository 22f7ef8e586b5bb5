// Tanks, helicopters, their missile and the flying enemies in the real gameplay scene: fire cadence and
// targets, the missile's hit and lifetime, and the flying enemies' launch and stand-down.
#include <algorithm>
#include <variant>

#include <gtest/gtest.h>

#include "city/EnemiesSpawnScript.h"
#include "city/EnemyHelicopterAI.h"
#include "city/EnemyMissile.h"
#include "city/EnemyTankAI.h"
#include "city/FlyingTankHealth.h"
#include "city/PoliceCarHealth.h"
#include "combat/ProjectileDamageRouting.h"
#include "content/enemies/FlyingEnemies.h"
#include "content/enemies/PoliceVehicles.h"
#include "content/enemies/Turrets.h"
#include "content/city/CityGenerator.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/runtime/Template.h"
#include "tests/city/SoldierWorld.h"

namespace mc::test {
namespace {

// The gameplay scene on flat ground without the roaming soldiers, whose shots would blur the count.
class AirWorld {
 public:
  // The spawners are switched off before the first step, so a health loss counted later comes from
  // what the test itself placed.
  explicit AirWorld(GameplaySceneOptions options = NavGround()) : game(std::move(options)), gm(game.Start()) {
    for (EnemiesSpawnScript* spawner : game.engine().FindAll<EnemiesSpawnScript>(true)) spawner->Owner().SetActive(false);
    // The pointer is taken once and does not follow form changes, so the tests that turn the
    // player into the flying car read gm and leave this alone.
    player = gm.ActivePlayer.Get();
  }
  // Turns the new object towards the player about the vertical axis only: with the player at the
  // origin and `at` (0, 0, 20), the look vector is (0, 0, -20) and the facing (0, 0, -1). `at`
  // must not lie straight above or below the player, because the flattened vector would then have
  // no direction.
  GameObject& Place(const std::shared_ptr<const Template>& kind, const Vec3& at) {
    Vec3 look = player->GetTransform().Position() - at;
    look.y = 0.0f;
    return game.engine().Instantiate(*kind, at, LookRotation(Normalized(look)));
  }
  // The frames at which the player lost health, over `frames` frames.
  std::vector<int> HurtFrames(int frames) {
    // Health is compared once per step, so two hits in one frame give one entry. Callers that care
    // about the amount check gm.Health as well.
    std::vector<int> hurt;
    int last = gm.Health;
    for (int f = 0; f < frames; ++f) {
      game.world.Step();
      if (gm.Health < last) hurt.push_back(f);
      // The baseline follows health upwards too, so a loss after a recovery is still seen: 1000,
      // 990, 1000, 990 gives two entries.
      last = gm.Health;
    }
    return hurt;
  }
  GameObject& Wall(const Vec3& at, const Vec3& size) {
    GameObject& wall = game.engine().CreateObject("TestWall");
    wall.SetTag("Buildings");
    wall.SetLayer(kBuildingsLayer);
    wall.GetTransform().SetPosition(at);
    wall.AddComponent<BoxCollider>().SetSize(size);
    return wall;
  }

  // Members are initialised in declaration order, and gm is bound to what game.Start() returns, so
  // game has to stay declared before gm.
  GameplayWorld game;
  GameManager& gm;
  GameObject* player = nullptr;
};

TEST(AirEnemiesTest, ATankFiresOncePerHundredFramesAndOnlyWhenItsShellMeetsThePlayer) {
  struct Case {
    const char* name;
    bool nav_ground;  // false: a wide ground without a navigation mesh, where the tank cannot come closer
    Vec3 tank;
    bool wall;
    int shots;  // over 1050 frames: the first after 100, then every 100
  };
  const Case cases[] = {
      {"player in range", true, {0.0f, 0.0f, 20.0f}, false, 10},
      {"a wall between", true, {0.0f, 0.0f, 20.0f}, true, 0},
      {"player out of range", false, {0.0f, 0.0f, 70.0f}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own world, because the checks below count from full health and from an
    // empty log.
    AirWorld world(c.nav_ground ? NavGround() : FlatGround());
    // The wall stands at z = 10, half of the tank's 20 m, and is in place before the first step,
    // so no shell can slip through early.
    if (c.wall) world.Wall({0.0f, 2.0f, 10.0f}, {8.0f, 4.0f, 1.0f});
    world.Place(PlainTankTemplate(), c.tank);
    // Ten shots at frames 100 to 1000 leave about 50 frames of slack at the end, so a small shift
    // of the first shot changes neither the count nor the gaps.
    const std::vector<int> hurt = world.HurtFrames(1050);
    EXPECT_EQ(static_cast<int>(hurt.size()), c.shots);
    // Starting at 1 compares neighbours and skips the loop when no shot or a single shot landed.
    for (size_t i = 1; i < hurt.size(); ++i) EXPECT_EQ(hurt[i] - hurt[i - 1], TurretAI::kShotFrames);
    // The total catches what the frame count cannot: two shells landing in one frame would be one
    // entry in `hurt` but cost twice the damage.
    EXPECT_EQ(world.gm.Health, 1000 - c.shots * turrets::kTankShootDamage);
    // Off any mesh the chase says so once, not every frame.
    EXPECT_EQ(world.game.world.log.Count("NOT ON NAVMESH"), c.nav_ground ? 0 : 1);
  }
}

TEST(AirEnemiesTest, AHelicopterSeesThePlayerAlongItsLongRayAndLaunchesAMissileThatHurtsOnADirectHit) {
  AirWorld world(FlatGround());
  // A hovering helicopter 150 m off, far beyond a tank's 90 m ray, with a range volume that reaches.
  GameObject& helicopter = world.game.engine().CreateObject("TestHelicopter");
  helicopter.GetTransform().SetPositionAndRotation({0.0f, 10.0f, 150.0f}, kIdentity);
  TurretMount mount = HelicopterMount();
  // The mount is a local copy, so the wider range holds for this helicopter alone. It has to
  // exceed the distance of about 150 m, or the player would never be inside the volume.
  mount.range = 200.0f;
  AttachHelicopterTurret(world.game.engine(), helicopter, false, mount);
  const auto missiles = [&] { return world.game.engine().FindAll<EnemyMissile>().size(); };
  bool launched = false;
  // Stops at the first frame with a missile in the scene, so the flight time below is counted from
  // the launch. The limit of 60 leaves ten frames beyond the expected 50.
  for (int f = 0; f < 60 && !launched; ++f) {
    world.game.world.Step();
    launched = missiles() > 0;
  }
  ASSERT_TRUE(launched) << "the first missile leaves after 50 frames";
  // 150 m at 40 m/s: it reaches the robot well within its lifetime and costs it the missile's damage.
  const int before = world.gm.Health;
  // The flight takes 150 / 40 = 3.75 s, which leaves 0.75 s to spare.
  world.game.world.StepSeconds(4.5);
  // A lower bound, because the helicopter goes on firing and a second missile may land within the
  // same 4.5 s. The remainder check below then rejects any partial damage.
  EXPECT_GE(before - world.gm.Health, turrets::kMissileDamage);
  EXPECT_EQ((before - world.gm.Health) % turrets::kMissileDamage, 0) << "only whole missiles, no blast";

  // The same helicopter with a tank's 90 m ray would not have fired.
  EXPECT_GT(Distance(helicopter.GetTransform().Position(), world.player->GetTransform().Position()),
            EnemyTankAI::kTraits.ray_range);
}

TEST(AirEnemiesTest, AMissileHurtsOnlyADirectHitOfThePlayerAndGoesAwayAfterItsLifetime) {
  struct Case {
    const char* name;
    Vec3 from;
    Vec3 toward;
    bool wall;
    int damage;
    float seconds;  // until it is gone
  };
  // At 40 m/s the 20 m to the player take 0.5 s and the 16 m to the wall 0.4 s, so both missiles
  // are gone well before 1 s. The third one has nothing in its way and can end only by its
  // lifetime.
  const Case cases[] = {
      {"straight at the player", {0.0f, 2.0f, 20.0f}, {0.0f, 2.0f, 0.0f}, false, turrets::kMissileDamage, 1.0f},
      {"into a wall beside the player", {0.0f, 2.0f, 20.0f}, {0.0f, 2.0f, 0.0f}, true, 0, 1.0f},
      {"up into the empty sky", {0.0f, 20.0f, 20.0f}, {0.0f, 200.0f, 20.0f}, false, 0, turrets::kMissileLifetime},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AirWorld world(FlatGround());
    if (c.wall) world.Wall({0.0f, 2.0f, 4.0f}, {6.0f, 6.0f, 0.5f});
    // `toward` gives a direction and no end point: from (0, 20, 20) to (0, 200, 20) it is
    // normalised to (0, 1, 0), straight up.
    GameObject& missile = world.game.engine().Instantiate(*EnemyMissileTemplate(), c.from,
                                                          LookRotation(Normalized(c.toward - c.from)));
    // The missile is destroyed during the steps below, which would leave the plain reference
    // dangling. The Ref can still be asked afterwards and gives null once the object is gone.
    const Ref<GameObject> ref = missile.GetRef();
    // The two checks lie 0.2 s either side of the given time, so a case of 1 s is looked at after
    // 0.8 s and after 1.2 s.
    world.game.world.StepSeconds(c.seconds - 0.2);
    // The 1.5 s limit tells the cases apart: the two that strike something must be gone already,
    // and only the one that ends by its lifetime must still exist.
    EXPECT_EQ(ref.Get() != nullptr, c.seconds > 1.5f) << "still flying just before its time";
    world.game.world.StepSeconds(0.4);
    EXPECT_EQ(ref.Get(), nullptr);
    // In the wall case the player stands about 4 m behind the impact and loses nothing, which
    // shows that a missile does no damage around it.
    EXPECT_EQ(1000 - world.gm.Health, c.damage);
  }
}

TEST(AirEnemiesTest, TheFlyingCarBringsUpTwoFlyingEnemiesAndLeavingItStandsThemDownWithoutKills) {
  AirWorld world;
  GameManager& gm = world.gm;
  gm.PlayerInvincible = true;
  // The later pool sizes are measured against a full pool, so the test stops here if it does not
  // start full.
  ASSERT_EQ(gm.FlyingEnemyPool.size(), static_cast<size_t>(flyingenemies::kPoolSize));
  const int coins = gm.Coins;
  gm.TransformRobotToFlyingCar();
  world.game.world.StepSeconds(1.0);
  EXPECT_EQ(gm.ActiveFlyingEnemies, 1) << "one at once, the next 2 s later";
  // Now 4 s after the change, past the second launch at about 2 s. The check at 8 s gives a third
  // launch ample time to show itself.
  world.game.world.StepSeconds(3.0);
  EXPECT_EQ(gm.ActiveFlyingEnemies, 2);
  // std::get throws if the trace holds another type, so this checks that the value is a double as
  // well as its amount.
  EXPECT_EQ(std::get<double>(world.game.State("flying_enemies")), 2.0);
  // A launch takes the object out of the pool, so pooled and flying enemies together make
  // kPoolSize.
  EXPECT_EQ(gm.FlyingEnemyPool.size(), static_cast<size_t>(flyingenemies::kPoolSize - 2));
  world.game.world.StepSeconds(4.0);
  EXPECT_EQ(gm.ActiveFlyingEnemies, 2) << "no more than the maximum";

  world.game.world.StepSeconds(3.0);  // past the change's button cooldown
  gm.TransformFlyingCarToRobot();
  world.game.world.StepSeconds(0.5);
  EXPECT_EQ(gm.ActiveFlyingEnemies, 0);
  EXPECT_EQ(std::get<double>(world.game.State("flying_enemies")), 0.0);
  // An enemy returned twice would push the size above kPoolSize.
  EXPECT_EQ(gm.FlyingEnemyPool.size(), static_cast<size_t>(flyingenemies::kPoolSize)) << "each back once";
  EXPECT_EQ(gm.EnemyKillCount, 0);
  EXPECT_EQ(gm.Coins, coins);
  // Longer than the 2 s between launches, so a launcher still running would have sent one up by
  // now.
  world.game.world.StepSeconds(3.0);
  EXPECT_EQ(gm.ActiveFlyingEnemies, 0) << "no launches while not flying";
}

TEST(AirEnemiesTest, AFlyingEnemyShotDownFreesItsSlotCallsAReplacementAndIsPooledThreeSecondsLater) {
  AirWorld world;
  GameManager& gm = world.gm;
  gm.PlayerInvincible = true;
  gm.TransformRobotToFlyingCar();
  // The first enemy leaves at once and the second about 2 s later, so both slots are taken.
  world.game.world.StepSeconds(3.0);
  ASSERT_EQ(gm.ActiveFlyingEnemies, 2);
  FlyingTankHealth* victim = nullptr;
  // Keeps the last one found; either of the two will do.
  for (FlyingTankHealth* health : world.game.engine().FindAll<FlyingTankHealth>()) victim = health;
  ASSERT_NE(victim, nullptr);
  // Four direct hits of a projectile; more in the same step do not count twice.
  for (int i = 0; i < 6; ++i) victim->DealDamage(25);
  EXPECT_TRUE(victim->IsDead);
  EXPECT_EQ(gm.ActiveFlyingEnemies, 1);
  world.game.world.StepSeconds(1.0);
  EXPECT_EQ(gm.ActiveFlyingEnemies, 2) << "the replacement launched 0.75 s after";
  EXPECT_TRUE(world.game.world.log.Contains("AVenge Called"));
  // This makes 3.5 s since the shooting down, half a second past the return to the pool.
  world.game.world.StepSeconds(2.5);
  EXPECT_FALSE(victim->Owner().ActiveSelf());
  // The dead flag is cleared on the way back, so the same object can fly again.
  EXPECT_FALSE(victim->IsDead);
  // The replacement was taken from this pool, so its size alone would not show a double entry. The
  // victim is counted by identity, since a second entry could launch one object twice.
  EXPECT_EQ(std::count_if(gm.FlyingEnemyPool.begin(), gm.FlyingEnemyPool.end(),
                          [&](const Ref<GameObject>& o) { return o.Get() == &victim->Owner(); }),
            1);
  EXPECT_EQ(gm.EnemyKillCount, 0);
}

TEST(AirEnemiesTest, AProjectileCostsAFlyingEnemy25AndABlastItsWholeHealthWhicheverPartIsStruck) {
  AirWorld world;
  world.gm.PlayerInvincible = true;
  world.gm.TransformRobotToFlyingCar();
  // Too short for the second launch, so front() below can only mean the one enemy in the air.
  world.game.world.StepSeconds(0.5);
  ASSERT_EQ(world.gm.ActiveFlyingEnemies, 1);
  GameObject& drone = world.game.engine().FindAll<FlyingTankHealth>().front()->Owner();
  FlyingTankHealth& health = *drone.GetComponent<FlyingTankHealth>();
  // The routing sits on a bare object and is called directly, so no projectile has to fly and hit.
  GameObject& shot = world.game.engine().CreateObject("TestShot");
  ProjectileDamageRouting& routing = shot.AddComponent<ProjectileDamageRouting>();
  // The wing is a child without the health read below, so the damage has to find its way up to the
  // drone.
  routing.RouteNormalDamage(drone.GetTransform().Find("LeftWing")->Owner());
  EXPECT_EQ(health.Health, flyingenemies::kHealth - ProjectileDamageRouting::kDirectHitDamage);
  // The drone has already lost one direct hit, so the blast only needs to take what is left.
  routing.RouteExplosionDamage(drone);
  EXPECT_TRUE(health.IsDead);
  EXPECT_EQ(world.gm.ActiveFlyingEnemies, 0);
  EXPECT_EQ(world.gm.EnemyKillCount, 0) << "no kill is reported";
}

TEST(AirEnemiesTest, TheFlyingLaunchSkipsWithALogLineOnAnEmptyPoolOrAMismatchedDistanceArray) {
  struct Case {
    const char* name;
    bool empty_pool;
    int extra_slots;
    const char* line;
  };
  const Case cases[] = {
      {"empty pool", true, 0, "FlyingEnemyPool is empty"},
      {"one slot too many", false, 1, "DistanceToFlyingSpawnPoints slots"},
      {"one slot too few", false, -1, "DistanceToFlyingSpawnPoints slots"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AirWorld world;
    GameManager& gm = world.gm;
    // The pool is emptied before the change of form, because the first launch follows the change
    // at once.
    if (c.empty_pool) gm.FlyingEnemyPool.clear();
    // With -1 the sum wraps in unsigned arithmetic and still comes out one lower: 5 points give 4
    // slots. That needs at least one spawn point. The empty-pool case adds 0, so the array matches
    // and only the pool can stop the launch.
    gm.DistanceToFlyingSpawnPoints.resize(gm.FlyingSpawnPoints.size() + c.extra_slots);
    gm.TransformRobotToFlyingCar();
    world.game.world.StepSeconds(3.0);
    EXPECT_EQ(gm.ActiveFlyingEnemies, 0);
    EXPECT_TRUE(world.game.world.log.Contains(c.line));
  }
}

TEST(AirEnemiesTest, ADueShotIntoTheEmptySkyIsSpentByATankButKeptByAHelicopter) {
  struct Case {
    const char* name;
    bool helicopter;
    bool kept;
  };
  const Case cases[] = {{"tank", false, false}, {"helicopter", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AirWorld world(FlatGround());
    GameObject& vehicle = world.game.engine().CreateObject("TestTurret");
    // Nose up: the ray meets nothing.
    vehicle.GetTransform().SetPositionAndRotation({0.0f, 5.0f, 50.0f}, Euler(-90.0f, 0.0f, 0.0f));
    if (c.helicopter)
      AttachHelicopterTurret(world.game.engine(), vehicle, false);
    else
      AttachTankTurret(world.game.engine(), vehicle, false);
    // One frame is far short of either firing cadence, so the shot is due only because the test
    // sets it by hand.
    world.game.world.Step();
    // Looked up by the base type, so the same checks serve the tank and the helicopter.
    TurretAI& ai = *vehicle.GetComponent<TurretAI>();
    ai.Shoot = true;
    ai.CheckTarget();
    // A spent shot makes the tank wait out its cadence again, while the helicopter still has its
    // shot due at the next check.
    EXPECT_EQ(ai.Shoot, c.kept);
    EXPECT_TRUE(world.game.engine().FindAll<EnemyMissile>().empty());
  }
}

TEST(AirEnemiesTest, ADragonPlaysAttackWheneverItsRayMeetsSomethingAndABotHasAShotDueWhenEnabled) {
  AirWorld world(FlatGround());
  auto controller = AnimatorController::Create("TestDragon");
  AnimatorControllerLayer& base = controller->AddLayer("Base");
  base.AddState("Idle", AnimationClip::Create("TestDragonIdle", 1.0f, true));
  base.AddState("Attack", AnimationClip::Create("TestDragonAttack", 1.0f, false));
  GameObject& dragon = world.game.engine().CreateObject("TestDragon");
  dragon.GetTransform().SetPositionAndRotation({0.0f, 3.0f, 50.0f}, kIdentity);  // facing +z, away from the player
  dragon.AddComponent<Animator>(controller);
  EnemyHelicopterAI& ai = dragon.AddComponent<EnemyHelicopterAI>();
  ai.isDragon = true;
  // The gun is attached to a component that already exists, so isDragon is set before the turret
  // runs its first frame.
  AttachTurretGun(dragon, HelicopterMount(), false, ai);
  // The wall is 10 m ahead of the dragon at z = 50, so the ray meets something that is not the
  // player.
  world.Wall({0.0f, 3.0f, 60.0f}, {10.0f, 10.0f, 1.0f});
  world.game.world.Step(2);
  ai.Shoot = true;
  ai.CheckTarget();
  // The animator needs a frame to enter the state that CheckTarget asked for before it can be
  // read.
  world.game.world.Step();
  const AnimatorStateInfo state = dragon.GetComponent<Animator>()->GetCurrentStateInfo(0);
  EXPECT_EQ(std::string(state.name), "Attack");
  EXPECT_FALSE(ai.Shoot) << "spent on the wall";
  EXPECT_TRUE(world.game.engine().FindAll<EnemyMissile>().empty()) << "no missile at a wall";

  GameObject& bot = world.game.engine().CreateObject("TestBot");
  EnemyHelicopterAI& bot_ai = bot.AddComponent<EnemyHelicopterAI>();
  bot_ai.isBot = true;
  // isBot was set only after the component had been added, so the object is switched off and on to
  // go through enabling again with the flag in place.
  bot.SetActive(false);
  bot.SetActive(true);
  // No frame has passed since the bot was made, so the shot comes from enabling and not from a
  // frame count.
  EXPECT_TRUE(bot_ai.Shoot);
}

TEST(AirEnemiesTest, APoliceTankFiresFromItsTurretAndItsWreckNeitherFiresNorChasesAgain) {
  AirWorld world;
  const Vec3 at{0.0f, 0.0f, 16.0f};
  GameObject& tank = BuildPoliceTank(*world.game.engine().ActiveScene(), at, LookRotation(Vec3(0.0f, 0.0f, -1.0f)));
  // The third shell would come at frame 300, so 260 frames hold exactly two.
  const std::vector<int> alive = world.HurtFrames(260);
  EXPECT_EQ(static_cast<int>(alive.size()), 2) << "shells at 100 and 200 frames";
  PoliceCarHealth& health = *tank.GetComponent<PoliceCarHealth>();
  health.DealDamage(health.Health);
  ASSERT_TRUE(health.IsDead);
  // At the old cadence a shell would fall due about 40 frames into this stretch, so 150 frames are
  // enough to show that the wreck is silent.
  EXPECT_TRUE(world.HurtFrames(150).empty());
  EXPECT_FALSE(tank.GetComponent<NavMeshAgent>()->Enabled()) << "the wreck stays where it lies";
}

TEST(AirEnemiesTest, SpawnPointChoiceIsTheSecondNearest) {
  struct Case {
    std::vector<float> distances;
    int index;
  };
  // In {10, 3, 7} the lowest is 3 at index 1 and the next is 7 at index 2, so 2 is returned. Two
  // equal distances give the later index. One entry gives 0 and so does an empty list, so a caller
  // has to check for emptiness before using the result.
  const Case cases[] = {{{10.0f, 3.0f, 7.0f}, 2}, {{5.0f, 3.0f, 8.0f}, 0}, {{3.0f, 5.0f, 8.0f}, 1},
                        {{2.0f, 2.0f}, 1},          {{7.0f}, 0},             {{}, 0}};
  for (const Case& c : cases) EXPECT_EQ(GameManager::GetIndexOfLowestValue(c.distances), c.index);
}

}  // namespace
}  // namespace mc::test
