// The living city in the real gameplay scene: the population around the player, the routes and templates
// the content builds, and a pedestrian killed by the robot.
#include <algorithm>
#include <variant>

#include <gtest/gtest.h>

#include "city/BossEnemyHealth.h"
#include "city/CarArtificialIntelligence.h"
#include "city/EnemyHelicopterAI.h"
#include "city/EnemyMissile.h"
#include "city/EnemyTankAI.h"
#include "city/FlyingTankHealth.h"
#include "city/CivilianAI.h"
#include "city/NPC.h"
#include "combat/HitDetectorCivilian.h"
#include "platform/packages/NpcBehaviour.h"
#include "city/LifeSpawner.h"
#include "city/MobInteractable.h"
#include "city/PoliceCarAI.h"
#include "city/PoliceCarHealth.h"
#include "city/Rotator.h"
#include "city/WayPoint.h"
#include "city/WayPointNavigator.h"
#include "content/city/CityLife.h"
#include "content/enemies/PoliceVehicles.h"
#include "content/enemies/Turrets.h"
#include "platform/nav/NavMeshSystem.h"
#include "core/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/physics/RigidBody.h"
#include "tests/content/GameplayWorld.h"

namespace mc::test {
namespace {

// Checks the city in two ways: by playing it for simulated minutes, and by walking its objects for
// the links, tags, names and animator parameters that code looks up at run time. Each test makes
// its own GameplayWorld and calls Start before it touches the player or the scene. The two tests
// that play make the player invincible, let time pass in blocks and compare figures before and
// after. CityLifeTestCount reads one such figure from the game's state and gives -1 for a value
// that is not a number, so a missing count fails the minimum checks as well as the checks for
// zero.
double CityLifeTestCount(GameplayWorld& game, const char* key) {
  const StateValue value = game.State(key);
  return std::holds_alternative<double>(value) ? std::get<double>(value) : -1.0;
}

TEST(CityLifeTest, TheStreetsStayFullAroundARobotSprintingAcrossTheCityAndAKillCountsAsLostWithoutCoins) {
  GameplayWorld game(GameplaySceneOptions{});
  GameManager& gm = game.Start();
  gm.PlayerInvincible = true;  // the soldiers shoot; the run must go on
  GameObject& player = *gm.ActivePlayer.Get();
  // Gives the spawners time to fill the streets before the first count; the same minimums are
  // asked again after the run.
  game.world.StepSeconds(15.0);
  EXPECT_GE(CityLifeTestCount(game, "npcs"), 40.0);
  EXPECT_GE(CityLifeTestCount(game, "cars"), 15.0);
  EXPECT_EQ(CityLifeTestCount(game, "lost"), 0.0);

  const Vec3 start = player.GetTransform().Position();
  game.engine().Input().SetButton("Sprint", true);
  game.engine().Input().SetAxis("Vertical", 1.0f);
  game.world.StepSeconds(30.0);
  game.engine().Input().SetAxis("Vertical", 0.0f);
  game.engine().Input().SetButton("Sprint", false);
  // Measured in a straight line from the start: 150 in 30 s is an average of 5 per second, so a
  // robot stuck against a building fails here.
  EXPECT_GE(Length(player.GetTransform().Position() - start), 150.0f);
  EXPECT_GE(CityLifeTestCount(game, "npcs"), 40.0);
  EXPECT_GE(CityLifeTestCount(game, "cars"), 15.0);

  // Next to a pedestrian with the combat button held, the robot kills it: no coins, one more lost.
  game.world.StepSeconds(1.0);
  // Taken before the first kill and compared after both, so a coin paid for either one shows up.
  const int coins = gm.Coins;
  ASSERT_TRUE(game.Run("teleport-near", {"NPC", "3"}));
  ASSERT_TRUE(game.Run("face-nearest", {"NPC"}));
  game.engine().Input().SetButton("MeeleButton", true);
  bool lost = false;
  // Up to 8 rounds of half a second, 4 s in all, ending at the first kill. The robot is turned
  // again each round because the pedestrian may have moved.
  for (int i = 0; i < 8 && !lost; ++i) {
    game.world.StepSeconds(0.5);
    game.Run("face-nearest", {"NPC"});
    lost = CityLifeTestCount(game, "lost") >= 1.0;
  }
  game.engine().Input().SetButton("MeeleButton", false);
  EXPECT_TRUE(lost);
  // The loop ends and the button is released at the first kill, so more than one here means that a
  // second pedestrian was hit or a kill was counted twice.
  EXPECT_EQ(CityLifeTestCount(game, "lost"), 1.0);
  EXPECT_EQ(gm.Coins, coins);

  // The gun does the same: it locks on to the pedestrian the robot faces, far below the crosshair. (Close
  // by, so no building corner stands between them.)
  ASSERT_TRUE(game.Run("teleport-near", {"NPC", "2.5"}));
  ASSERT_TRUE(game.Run("face-nearest", {"NPC"}));
  game.engine().Input().SetButton("Fire1", true);
  lost = false;
  // Unlike the melee loop, this one does not turn the robot again, so the lock-on has to follow
  // the pedestrian. The count is cumulative, hence 2 for the second kill.
  for (int i = 0; i < 8 && !lost; ++i) {
    game.world.StepSeconds(0.5);
    lost = CityLifeTestCount(game, "lost") >= 2.0;
  }
  game.engine().Input().SetButton("Fire1", false);
  EXPECT_TRUE(lost);
  EXPECT_EQ(gm.Coins, coins);
}

TEST(CityLifeTest, TheCityContentCarriesTheRoutesTagsAndStatesTheCodeLooksFor) {
  GameplayWorld game(GameplaySceneOptions{});
  game.Start();
  Engine& engine = game.engine();
  int routes = 0;
  for (LifeSpawner* spawner : engine.FindAll<LifeSpawner>(true)) {
    ++routes;
    const auto& points = spawner->RoutePoints();
    ASSERT_GE(points.size(), 2u);
    // A route may ask for at most one member fewer than it has points: with 5 points, up to 4.
    EXPECT_LE(spawner->NumberToSpawn, static_cast<int>(points.size()) - 1);
    EXPECT_NE(spawner->SpawnerObject.Get(), nullptr);
    EXPECT_FALSE(spawner->Traffic.empty());
    for (WayPoint* point : points) {
      ASSERT_NE(point->NextWayPoint.Get(), nullptr);
      ASSERT_NE(point->PreviousWayPoint.Get(), nullptr);
      // Going forward and then back must return to the same point. With both links set on each
      // point, a route has no loose end, though this alone does not prove that it is a single
      // ring.
      EXPECT_EQ(point->NextWayPoint.Get()->PreviousWayPoint.Get(), point) << "closed chains";
    }
  }
  EXPECT_GE(routes, 100);
  int branches = 0;
  for (WayPoint* point : engine.FindAll<WayPoint>(true)) branches += static_cast<int>(point->Branches.size());
  EXPECT_GT(branches, 100) << "routes branch at crossings";

  int strollers = 0;
  std::vector<std::shared_ptr<const Template>> walkers = PedestrianTemplates();
  // The stroller joins the ordinary pedestrians so that it passes the same checks. It is expected
  // to be the one kind with a CivilianAI, which is why strollers must end at 1.
  walkers.push_back(StrollerTemplate());
  for (const auto& kind : walkers) {
    // Created 100 below the origin, away from the streets, and destroyed at the end of the pass so
    // that it does not join the city's life.
    GameObject& walker = engine.Instantiate(*kind, Vec3(0.0f, -100.0f, 0.0f), kIdentity);
    EXPECT_TRUE(walker.CompareTag("NPC"));
    const Animator& animator = *walker.GetComponent<Animator>();
    // Parameters are matched by plain strings, which the compiler cannot check, so a renamed one
    // would surface here first.
    for (const char* name : {"Idle", "Walk", "Kicked", "AggressiveMode", "FallFront", "FallBack", "Shooting"})
      EXPECT_TRUE(animator.HasParameter(name)) << kind->name << " " << name;
    if (const CivilianAI* ai = walker.GetComponent<CivilianAI>()) {
      ++strollers;
      // The rag-doll copies the figure bone by bone: the same number of direct children, the same names.
      ASSERT_NE(ai->CharacterModel.Get(), nullptr);
      ASSERT_NE(ai->RagDoll.Get(), nullptr);
      const auto& bones = ai->CharacterModel.Get()->GetTransform().Children();
      const auto& parts = ai->RagDoll.Get()->GetTransform().Children();
      // Must stop the test on a mismatch, because the loop below indexes both lists with the
      // bones' count.
      ASSERT_EQ(bones.size(), parts.size());
      for (size_t i = 0; i < bones.size(); ++i) EXPECT_EQ(bones[i]->Owner().Name(), parts[i]->Owner().Name());
      EXPECT_TRUE(walker.GetComponent<WayPointNavigator>()->HumanNavigator);
      const auto* part = walker.GetComponentInChildren<CivilianHitDetection>(true);
      ASSERT_NE(part, nullptr);
      // The body part has to report to the detector on this very walker, not to one on another
      // object.
      EXPECT_EQ(part->hitDetector.Get(), walker.GetComponent<HitDetectorCivilian>());
    }
    engine.Destroy(walker);
  }
  EXPECT_EQ(strollers, 1);
  int stroller_areas = 0;
  // The templates are compared by pointer, so this relies on StrollerTemplate handing out the same
  // object at each call and on the spawners keeping that object.
  for (LifeSpawner* spawner : engine.FindAll<LifeSpawner>(true))
    for (const auto& kind : spawner->Traffic) stroller_areas += kind == StrollerTemplate() ? 1 : 0;
  EXPECT_GE(stroller_areas, 10) << "strollers walk some blocks' sidewalks";
  for (const auto& kind : TrafficCarTemplates()) {
    GameObject& car = engine.Instantiate(*kind, Vec3(0.0f, -100.0f, 0.0f), kIdentity);
    EXPECT_TRUE(car.CompareTag("TrafficCar"));
    // Two tags are involved: the car itself is "TrafficCar", while the object that holds its
    // sensor is "CarAI".
    CarArtificialIntelligence* sensor = CarArtificialIntelligence::SensorOf(car);
    ASSERT_NE(sensor, nullptr) << kind->name;
    EXPECT_TRUE(sensor->Owner().CompareTag("CarAI"));
    engine.Destroy(car);
  }
  EXPECT_GE(engine.FindAllWithTag("DummyCar").size(), 10u);
  EXPECT_GE(engine.FindAll<MobInteractable>(true).size(), 3u);
  // Each gang zone has a brawler of the NPC behaviour package.
  for (MobInteractable* mob : engine.FindAll<MobInteractable>(true)) {
    GameObject* zone = &mob->Owner();
    // The search starts at the zone, so the brawler has to sit on it or below it in the hierarchy.
    const NPC* npc = zone->GetComponentInChildren<NPC>(true);
    ASSERT_NE(npc, nullptr) << zone->Name();
    EXPECT_NE(npc->player.Get(), nullptr);
    EXPECT_NE(npc->Owner().GetComponent<NpcBehaviour>(), nullptr);
    EXPECT_EQ(npc->data.npcType, NPC_Type::GANGSTER);
    // The gangsters' turn on the robot sets these on their animators.
    for (const Ref<GameObject>& gangster : mob->Gangsters) {
      const Animator* animator = gangster.Get()->GetComponentInChildren<Animator>(true);
      ASSERT_NE(animator, nullptr);
      EXPECT_TRUE(animator->HasParameter("AggressiveMode"));
      EXPECT_TRUE(animator->HasParameter("Shooting"));
    }
  }
  GameManager& gm = game.Manager();
  ASSERT_NE(gm.TrafficRobot.Get(), nullptr);
  EXPECT_NE(gm.TrafficRobotMesh.Get(), nullptr);
  EXPECT_NE(gm.BloodSpatter.Get(), nullptr);

  // The police: every vehicle tagged "Police" with its health, the cars' triggers and spots, the men's
  // animation parameters, the helicopter's rotor; all of them out and counted by the trace.
  const std::vector<GameObject*> police = engine.FindAllWithTag("Police");
  EXPECT_GE(police.size(), 5u);
  int cars = 0, transformers = 0, tanks = 0, helicopters = 0;
  for (GameObject* vehicle : police) {
    const PoliceCarHealth* health = vehicle->GetComponent<PoliceCarHealth>();
    ASSERT_NE(health, nullptr) << vehicle->Name();
    EXPECT_NE(health->EnemyRangeSphere.Get(), nullptr) << vehicle->Name();
    EXPECT_NE(health->DeathExplosion.Get(), nullptr) << vehicle->Name();
    tanks += health->TankCar ? 1 : 0;
    if (health->Helicopter) {
      ++helicopters;
      EXPECT_NE(health->HeliCopterRotator.Get(), nullptr);
      EXPECT_NE(vehicle->GetTransform().Find("Airframe/Rotor"), nullptr);
    }
    // A vehicle counts as a car by having this component, whereas tanks and helicopters are told
    // by flags on their health. Transformers are a subset of the cars.
    if (const PoliceCarAI* ai = vehicle->GetComponent<PoliceCarAI>()) {
      ++cars;
      transformers += ai->TransformerPolice ? 1 : 0;
      ASSERT_NE(ai->PoliceManSpot.Get(), nullptr);
      ASSERT_NE(ai->PoliceManSpotB.Get(), nullptr);
      EXPECT_EQ(ai->PoliceManSpot.Get()->Owner().Name(), "PoliceManSpot");
      const Animator& animator = *vehicle->GetComponent<Animator>();
      for (const char* name : {"DoorOpen", "TransformToRobot"}) EXPECT_TRUE(animator.HasParameter(name)) << name;
      // The animation's bones, found by name under the car.
      for (const char* bone : {"Chassis", "Chassis/LeftDoor", "Chassis/RightDoor", "Chassis/Hood", "Chassis/Roof"})
        EXPECT_NE(vehicle->GetTransform().Find(bone), nullptr) << bone;
      // Checked before the template is dereferenced on the next line; a car without one would
      // crash the run instead of failing the test.
      ASSERT_TRUE(ai->PoliceMan);
      GameObject& man = engine.Instantiate(*ai->PoliceMan, Vec3(0.0f, -100.0f, 0.0f), kIdentity);
      EXPECT_TRUE(man.CompareTag("Enemy"));
      for (const char* name : {"Speed", "Shooting", "Hit"})
        EXPECT_TRUE(man.GetComponent<Animator>()->HasParameter(name)) << name;
      engine.Destroy(man);
    }
  }
  // With no vehicle counted twice, 3 cars, a tank and a helicopter make up the 5 asked for above;
  // the transformer is one of the cars.
  EXPECT_GE(cars, 3);
  EXPECT_GE(transformers, 1);
  EXPECT_GE(tanks, 1);
  EXPECT_GE(helicopters, 1);
  // An exact match, so a tagged vehicle that the trace leaves out fails just as one it counts
  // twice.
  EXPECT_EQ(CityLifeTestCount(game, "police"), static_cast<double>(police.size()));

  // The police tanks and helicopters carry their guns, switched with the vehicle's life.
  for (GameObject* vehicle : police) {
    // Dereferenced without a check, because the loop above has already stopped the test if any of
    // these vehicles lacks its health.
    const PoliceCarHealth& health = *vehicle->GetComponent<PoliceCarHealth>();
    if (health.TankCar) {
      const EnemyTankAI* gun = vehicle->GetComponent<EnemyTankAI>();
      ASSERT_NE(gun, nullptr) << vehicle->Name();
      // The health must hold the tank's own gun component, since that is the reference through
      // which it is switched.
      EXPECT_EQ(health.TankAI.Get(), gun);
      EXPECT_TRUE(gun->PoliceEnemy);
      EXPECT_NE(gun->GunBulletSpawner.Get(), nullptr);
    }
    if (health.Helicopter) {
      const EnemyHelicopterAI* launcher = vehicle->GetComponent<EnemyHelicopterAI>();
      ASSERT_NE(launcher, nullptr) << vehicle->Name();
      EXPECT_EQ(health.HelicopterAI.Get(), launcher);
      EXPECT_TRUE(launcher->Missile != nullptr);
      EXPECT_NE(launcher->aimPivot.Get(), nullptr) << "the airframe turns";
    }
  }

  // The flying enemies, the boss and the missile: the tags, names and animation strings the code uses.
  ASSERT_FALSE(gm.FlyingEnemyPool.empty());
  for (const Ref<GameObject>& ref : gm.FlyingEnemyPool) {
    ASSERT_NE(ref.Get(), nullptr);
    EXPECT_TRUE(ref.Get()->CompareTag("FlyingEnemy"));
    // Pooled enemies wait inactive until they are needed; an active one would already be in the
    // city at the start.
    EXPECT_FALSE(ref.Get()->ActiveSelf());
    EXPECT_NE(ref.Get()->GetComponent<FlyingTankHealth>(), nullptr);
  }
  EXPECT_FALSE(gm.FlyingSpawnPoints.empty());
  // The two lists go together, one distance for each spawn point, so their lengths must agree.
  EXPECT_EQ(gm.DistanceToFlyingSpawnPoints.size(), gm.FlyingSpawnPoints.size());
  GameObject* boss = game.Find("BossEnemy");
  ASSERT_NE(boss, nullptr);
  EXPECT_FALSE(boss->ActiveSelf()) << "waits for its quest";
  EXPECT_TRUE(boss->CompareTag("BossEnemy"));
  EXPECT_NE(boss->GetComponent<BossEnemyHealth>(), nullptr);
  const Animator& boss_animator = *boss->GetComponent<Animator>();
  for (const char* name : {"Speed", "Punch", "Angry"}) EXPECT_TRUE(boss_animator.HasParameter(name)) << name;
  for (const char* state : {"Idle", "Walk", "Punch", "Angry"}) EXPECT_TRUE(boss_animator.HasState(0, state)) << state;
  NavMeshSystem* nav = engine.GetSystem<NavMeshSystem>();
  ASSERT_NE(nav, nullptr);
  // Looks for the mesh within 2 of the boss's position; with no mesh that near, the boss would
  // have nothing to walk on once its quest wakes it.
  EXPECT_TRUE(nav->SamplePosition(boss->GetTransform().Position(), 2.0f).has_value()) << "stands on the mesh";
  GameObject* locations = game.Find("BossEnemyLocations");
  ASSERT_NE(locations, nullptr);
  EXPECT_GE(locations->GetTransform().ChildCount(), 1);
  GameObject& missile = engine.Instantiate(*EnemyMissileTemplate(), Vec3(0.0f, -100.0f, 0.0f), kIdentity);
  EXPECT_NE(missile.GetComponent<EnemyMissile>(), nullptr);
  engine.Destroy(missile);
}


// Checks the lane network first, as data, and then lets cars drive on it. The last count relies on
// the roughly 22 s spent above the outer lane, in which cars have time to reach a crossing.
TEST(CityLifeTest, CarsTakeTheCrossingsBranchesAndTheOuterLaneRoundTheCityIsDriven) {
  GameplayWorld game(GameplaySceneOptions{});
  GameManager& gm = game.Start();
  gm.PlayerInvincible = true;
  Engine& engine = game.engine();
  // A route's points are children of the route's object, so the parent's name tells the route. A
  // point without a parent gives an empty name, which is_lane rejects.
  auto route_name = [](const WayPoint& point) {
    const Transform* route = point.GetTransform().Parent();
    return route ? route->Owner().Name() : std::string();
  };
  auto is_lane = [&](const WayPoint& point) {
    const std::string name = route_name(point);
    // rfind with position 0 tests for a prefix. "OuterLaneRoute" does not begin with "LaneRoute",
    // so both have to be asked.
    return name.rfind("LaneRoute", 0) == 0 || name.rfind("OuterLaneRoute", 0) == 0;
  };
  // Every lane point offers a branch (itself at least), and crossings offer more, all onto lanes.
  std::vector<WayPoint*> outer;
  int crossings = 0;
  for (WayPoint* point : engine.FindAll<WayPoint>(true)) {
    if (!is_lane(*point)) continue;
    if (route_name(*point).rfind("OuterLaneRoute", 0) == 0) outer.push_back(point);
    ASSERT_FALSE(point->Branches.empty()) << route_name(*point);
    for (const Ref<WayPoint>& branch : point->Branches) {
      ASSERT_NE(branch.Get(), nullptr);
      EXPECT_TRUE(is_lane(*branch.Get()));
    }
    // Three or more branches count as a crossing; a point with one or two is taken as plain lane.
    if (point->Branches.size() >= 3) ++crossings;
  }
  EXPECT_GT(crossings, 100);
  // The outer lane is one closed chain through all its stretches, with cars on every stretch.
  ASSERT_GT(outer.size(), 100u);
  WayPoint* at = outer.front();
  size_t walked = 0;
  // Steps first and compares afterwards, since the walk starts on the point where it has to end.
  // For N points a full ring gives N, a shorter ring gives less, and a chain that never comes back
  // is stopped at N + 1.
  do {
    at = at->NextWayPoint.Get();
    ASSERT_NE(at, nullptr);
    ++walked;
  } while (at != outer.front() && walked <= outer.size());
  EXPECT_EQ(walked, outer.size());
  LifeSpawner* outer_spawner = nullptr;
  for (LifeSpawner* spawner : engine.FindAll<LifeSpawner>(true))
    if (spawner->Owner().Name().rfind("OuterLaneRoute", 0) == 0) {
      EXPECT_GE(spawner->NumberToSpawn, 1);
      if (!outer_spawner) outer_spawner = spawner;
    }
  ASSERT_NE(outer_spawner, nullptr);

  // Near the outer lane (held above it, so that no car stops for the robot), its cars appear and drive.
  GameObject& player = *gm.ActivePlayer.Get();
  const Vec3 beside = outer_spawner->SpawnerObject.Get()->GetTransform().Position() + Vec3(0.0f, 30.0f, 0.0f);
  // Puts the robot back every quarter second and clears its velocity, so that falling speed does
  // not build up between rounds. 0.25 is exact in binary, so 2 s is 8 rounds and 20 s is 80.
  auto hold_above = [&](double seconds) {
    for (double t = 0.0; t < seconds; t += 0.25) {
      player.GetTransform().SetPosition(beside);
      if (RigidBody* body = player.GetComponent<RigidBody>()) body->SetVelocity(Vec3(0.0f));
      game.world.StepSeconds(0.25);
    }
  };
  hold_above(2.0);
  // An exact count, needed before the positions are stored: starts and Members are later read with
  // the same index.
  ASSERT_EQ(static_cast<int>(outer_spawner->Members().size()), outer_spawner->NumberToSpawn);
  std::vector<Vec3> starts;
  for (const Ref<GameObject>& member : outer_spawner->Members()) {
    ASSERT_TRUE(member.Get()->ActiveInHierarchy());
    starts.push_back(member.Get()->GetTransform().Position());
  }
  hold_above(20.0);
  int moved = 0;
  for (size_t i = 0; i < starts.size(); ++i)
    if (Length(outer_spawner->Members()[i].Get()->GetTransform().Position() - starts[i]) > 5.0f) ++moved;
  // One car that ends more than 5 from its start is enough, because others may be waiting in
  // traffic or may have come back round.
  EXPECT_GE(moved, 1) << "outer-lane cars drive";

  // Cars have left their own block's ring for others through the crossings.
  int elsewhere = 0, cars = 0;
  for (LifeSpawner* spawner : engine.FindAll<LifeSpawner>(true))
    for (const Ref<GameObject>& member : spawner->Members()) {
      GameObject* car = member.Get();
      // Skips members that are gone and those that are not traffic cars, as spawners also keep
      // pedestrians.
      if (!car || !car->CompareTag("TrafficCar")) continue;
      const WayPointNavigator* navigator = car->GetComponent<WayPointNavigator>();
      const WayPoint* current = navigator ? navigator->CurrentWayPoint.Get() : nullptr;
      if (!current) continue;
      ++cars;
      // A car's home route is its spawner's object. If the point it now heads for has another
      // parent, the car has moved to a different route.
      if (current->GetTransform().Parent() != &spawner->GetTransform()) ++elsewhere;
    }
  EXPECT_GE(cars, 15);
  EXPECT_GE(elsewhere, 3) << "of " << cars << " cars";
}

}  // namespace
}  // namespace mc::test
