// Traffic cars of the city in the real gameplay scene: smoke and wreck, holding for the robot, queues, and
// the single traffic robot; and the street mob's respect flash.
#include <gtest/gtest.h>

#include "city/MobInteractable.h"
#include "city/TrafficCarBehavior.h"
#include "combat/EnergyCollider.h"
#include "combat/SmashCollider.h"
#include "platform/packages/BrawlerAI.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "core/GameManager.h"
#include "tests/city/CityLifeTestWorld.h"

namespace mc::test {
namespace {

// The smash and energy volumes' dispatch, reachable from a test.
class TrafficTestSmash : public SmashCollider {
 public:
  using SmashCollider::StrikeByTag;
};
// The using declaration only makes the inherited member public. The behaviour tested is still that
// of the base class.
class TrafficTestEnergy : public EnergyCollider {
 public:
  using EnergyCollider::StrikeByTag;
};

// The scene's traffic robot, parked out of sight until a hostile car turns into it.
GameObject& TrafficTestParkRobot(CityLifeTestWorld& w) {
  // Fifty units below the street, the parked robot is far from the cars, so its later appearance
  // at a car's position must come from the conversion.
  GameObject& robot = w.game.engine().Instantiate(*TrafficRobotTemplate(), Vec3(0.0f, -50.0f, 0.0f), kIdentity);
  w.gm.TrafficRobot = robot.GetRef();
  // The mesh is taken to be the template's first child, so the template needs at least one child:
  // front() on an empty list is undefined.
  w.gm.TrafficRobotMesh = robot.GetTransform().Children().front()->Owner().GetRef();
  return robot;
}

// The tag also serves as the object's name. Tests call StrikeByTag on the returned volume
// directly, so it needs no position and no overlap with its target.
template <class Volume>
Volume& TrafficTestVolume(CityLifeTestWorld& w, const char* tag) {
  GameObject& o = w.game.engine().CreateObject(tag);
  o.SetTag(tag);
  return o.AddComponent<Volume>();
}

// A smash of 40 and an energy ball of 30.
struct TrafficTestPowers {
  explicit TrafficTestPowers(CityLifeTestWorld& w)
      : smash(TrafficTestVolume<TrafficTestSmash>(w, "SmashCollider")),
        energy(TrafficTestVolume<TrafficTestEnergy>(w, "EnergyCollider")) {
    // The two amounts differ, so the health lost tells which volume's damage was applied.
    smash.SmashDamage = 40;
    energy.EnergyDamage = 30;
  }
  // Both components belong to the world's engine, so this struct must not be used after the world
  // is gone.
  TrafficTestSmash& smash;
  TrafficTestEnergy& energy;
};

TEST(TrafficTest, SmokeTurnsHeavyAtAThirdOfHealthAndTheWreckIsReportedOnce) {
  CityLifeTestWorld w;
  // The lane runs at z = 10, so the robot at z = 25 stands well off it and the car is not stopped
  // by it.
  w.PutPlayer({0.0f, 0.0f, 25.0f});
  const auto streets = w.Street(-20.0f, 20.0f, 10.0f);
  GameObject& car = w.Place(*TrafficCarTemplates()[0], *streets[0]);
  w.Step(2);
  TrafficCarHealth& health = CityLifeTestWorld::Car(car);
  ASSERT_EQ(health.Health, 90);
  EXPECT_EQ(health.LowHealth, 30);
  struct Hit {
    int damage;
    bool light, heavy;
  };
  // From 90 the hits leave 80, 31, 30 and 10. Light smoke lasts down to 31 and heavy smoke takes
  // over at exactly 30, so the limit itself already counts as low.
  for (const Hit& h : {Hit{10, true, false}, Hit{49, true, false}, Hit{1, false, true}, Hit{20, false, true}}) {
    health.DealDamage(h.damage);
    EXPECT_EQ(health.LightSmoke.Get()->ActiveSelf(), h.light) << "at " << health.Health;
    EXPECT_EQ(health.HeavySmoke.Get()->ActiveSelf(), h.heavy) << "at " << health.Health;
  }
  health.DealDamage(10);  // 0: wrecked
  EXPECT_TRUE(health.IsDead);
  EXPECT_FALSE(health.LightSmoke.Get()->ActiveSelf());
  EXPECT_FALSE(health.HeavySmoke.Get()->ActiveSelf());
  EXPECT_TRUE(health.DeathExplosion.Get()->ActiveSelf());
  EXPECT_EQ(health.BodyMesh.Get()->SharedMaterial(), health.DeathMaterial);
  // Another hit on the wreck must not be reported: the loss count stays at 1.
  health.DealDamage(50);
  EXPECT_EQ(w.spawner().TrafficLoss, 1);
  EXPECT_FALSE(CityLifeTestWorld::Mover(car).Enabled());
  w.StepSeconds(3.2);
  EXPECT_FALSE(car.ActiveSelf()) << "the wreck goes after 3 s";
  // The car is reset before it is switched on, so it comes back with full health, its original
  // material and a working sensor.
  health.ResetCar();
  car.SetActive(true);
  EXPECT_EQ(health.Health, 90);
  EXPECT_EQ(health.BodyMesh.Get()->SharedMaterial(), health.OriginalBodyMaterial);
  EXPECT_FALSE(CityLifeTestWorld::Sensor(car).IsWrecked);
  EXPECT_TRUE(CityLifeTestWorld::Sensor(car).Owner().ActiveSelf());
}

TEST(TrafficTest, ACarStopsWithBrakeLightsForTheRobotHonksEverySecondStopAndDrivesOn) {
  CityLifeTestWorld w;
  const auto streets = w.Street(-25.0f, 25.0f, 10.0f);
  GameObject& car = w.Place(*TrafficCarTemplates()[3], *streets[0]);
  CarArtificialIntelligence& sensor = CityLifeTestWorld::Sensor(car);
  w.PutPlayer({0.0f, 0.0f, 10.0f});  // in the lane ahead
  w.Step();
  // Fixing the alternation at 0 makes the horn sequence below the same on every run.
  sensor.Randomizer = 0;
  std::vector<int> horn_state;
  for (int stop = 0; stop < 3; ++stop) {
    // The robot is put 6 units ahead of wherever the car has got to, so each round leads to a new
    // stop.
    w.PutPlayer({car.GetTransform().Position().x + 6.0f, 0.0f, 10.0f});
    ASSERT_TRUE(w.StepUntil([&] { return sensor.Stop; }, 10.0)) << stop;
    EXPECT_TRUE(sensor.BrakeLights.Get()->ActiveSelf());
    EXPECT_TRUE(CityLifeTestWorld::Mover(car).HurdleAhead);
    // Recorded after the stop has flipped it: from 0 to 1 with a honk, from 1 to 0 in silence,
    // then from 0 to 1 with a honk again.
    horn_state.push_back(sensor.Randomizer);
    const Vec3 held = car.GetTransform().Position();
    w.Step(20);
    EXPECT_LT(Length(car.GetTransform().Position() - held), 0.01f);
    // At z = 40 the robot is 30 units to the side of the lane, and one step must be enough for the
    // car to notice.
    w.PutPlayer({0.0f, 0.0f, 40.0f});  // away
    w.Step();
    EXPECT_FALSE(sensor.Stop);
    EXPECT_FALSE(sensor.BrakeLights.Get()->ActiveSelf());
    w.Step(30);
    EXPECT_GT(Length(car.GetTransform().Position() - held), 0.5f) << "drives on";
  }
  // The horn sounds when the alternation stands at 0, which then flips: every second stop honks.
  EXPECT_EQ(horn_state, (std::vector<int>{1, 0, 1}));
  // Wrecked beside the robot, it shows no brake lights.
  w.PutPlayer({car.GetTransform().Position().x + 6.0f, 0.0f, 10.0f});
  // The car must be standing with its lights on before it is wrecked. Otherwise dark lights
  // afterwards would prove nothing.
  ASSERT_TRUE(w.StepUntil([&] { return sensor.Stop; }, 10.0));
  CityLifeTestWorld::Car(car).DealDamage(1000);
  w.Step(5);
  EXPECT_FALSE(sensor.BrakeLights.Get()->ActiveSelf());
}

TEST(TrafficTest, AQueueHoldsBehindAStoppedCarAndDestroyingTheFrontCarReleasesIt) {
  CityLifeTestWorld w;
  const auto streets = w.Street(-40.0f, 40.0f, 10.0f);
  // The robot blocks the lane at x = 15, ahead of both cars. The front car stops for it and the
  // back car then stops for the front one.
  w.PutPlayer({15.0f, 0.0f, 10.0f});
  GameObject& front = w.Place(*TrafficCarTemplates()[0], *streets[4]);
  GameObject& back = w.Place(*TrafficCarTemplates()[2], *streets[0]);
  // The order of the waits matters: the back car can only queue once the front one stands. It has
  // further to drive, so it gets more time.
  ASSERT_TRUE(w.StepUntil([&] { return CityLifeTestWorld::Sensor(front).Stop; }, 10.0));
  ASSERT_TRUE(w.StepUntil([&] { return CityLifeTestWorld::Sensor(back).Stop; }, 15.0));
  // Stop alone could also mean that the robot is holding the car. OtherCarDetected shows that it
  // stands because of the car ahead.
  EXPECT_TRUE(CityLifeTestWorld::Sensor(back).OtherCarDetected);
  const float gap = front.GetTransform().Position().x - back.GetTransform().Position().x;
  EXPECT_GT(gap, 3.0f) << "held behind, not inside";
  const Vec3 held = back.GetTransform().Position();
  w.Step(30);
  EXPECT_LT(Length(back.GetTransform().Position() - held), 0.01f);

  // Far more than the 90 health of a car, so one blow wrecks it.
  CityLifeTestWorld::Car(front).DealDamage(1000);
  // The wait is for OtherCarDetected and not for Stop, because the robot further along may stop
  // the car again.
  ASSERT_TRUE(w.StepUntil([&] { return !CityLifeTestWorld::Sensor(back).OtherCarDetected; }, 1.0));
  // Released, it rolls on up to the robot, which still holds it.
  ASSERT_TRUE(w.StepUntil([&] { return Length(back.GetTransform().Position() - held) > 0.5f; }, 3.0));
}

TEST(TrafficTest, OnlyTheFirstHostileCarSmashedTurnsIntoTheTrafficRobot) {
  CityLifeTestWorld w;
  GameObject& robot = TrafficTestParkRobot(w);
  w.PutPlayer({0.0f, 0.0f, 40.0f});
  const auto streets = w.Street(-20.0f, 20.0f, 10.0f);
  GameObject& first = w.Place(*TrafficCarTemplates()[1], *streets[0]);   // red, hostile
  GameObject& second = w.Place(*TrafficCarTemplates()[5], *streets[4]);  // black, hostile
  // The test picks cars by template index, so it first makes sure that both are hostile. Without
  // that the strikes below would test something else.
  ASSERT_TRUE(first.GetComponent<TrafficCarBehavior>()->Hostile);
  ASSERT_TRUE(second.GetComponent<TrafficCarBehavior>()->Hostile);
  w.Step(2);
  TrafficTestSmash& smash = TrafficTestVolume<TrafficTestSmash>(w, "SmashCollider");
  smash.SmashDamage = 40;

  EXPECT_TRUE(smash.StrikeByTag(first, true));
  EXPECT_TRUE(w.gm.TrafficRobotActive);
  EXPECT_TRUE(robot.ActiveSelf());
  // The robot must have moved from its parking place to the spot where the struck car stands.
  EXPECT_LT(Length(robot.GetTransform().Position() - first.GetTransform().Position()), 0.01f);
  EXPECT_EQ(CityLifeTestWorld::Car(first).Health, 90) << "converted, not damaged";
  w.StepSeconds(1.0);
  EXPECT_FALSE(first.ActiveSelf());
  // A converted car leaves the traffic for good, so it is reported as a loss just like a wreck.
  EXPECT_EQ(w.spawner().TrafficLoss, 1);
  EXPECT_TRUE(robot.GetComponent<BrawlerAI>()->Enabled()) << "fighting 0.95 s after it appeared";
  w.gm.Dead = true;  // with the player dead it stands down
  w.Step();
  EXPECT_FALSE(robot.GetComponent<BrawlerAI>()->Enabled());
  // The player is brought back to life before the second strike, so only the robot already in use
  // can keep that car from converting.
  w.gm.Dead = false;

  // The single robot is taken, so this hostile car is treated as an ordinary one: 90 minus 40
  // leaves 50, and its engine stops.
  EXPECT_TRUE(smash.StrikeByTag(second, true));
  EXPECT_TRUE(second.ActiveSelf());
  EXPECT_EQ(CityLifeTestWorld::Car(second).Health, 50);
  EXPECT_FALSE(CityLifeTestWorld::Mover(second).EngineRunning);
}

// While the tutorial runs a smashed hostile car stays a car and takes the damage; an energy ball still
// turns one into the traffic robot.
TEST(TrafficTest, DuringTheTutorialOnlyAnEnergyBallTurnsAHostileCarIntoTheTrafficRobot) {
  CityLifeTestWorld w;
  TrafficTestParkRobot(w);
  // Set before the strikes and left on for both, so that the kind of volume is the only difference
  // between the two hostile cars.
  w.gm.TutorialActive = true;
  w.PutPlayer({0.0f, 0.0f, 40.0f});
  const auto streets = w.Street(-20.0f, 20.0f, 10.0f);
  GameObject& smashed = w.Place(*TrafficCarTemplates()[1], *streets[0]);  // red, hostile
  GameObject& struck = w.Place(*TrafficCarTemplates()[5], *streets[4]);   // black, hostile
  w.Step(2);
  TrafficTestPowers powers(w);

  // The smash comes first and must leave the traffic robot unused. If it converted the car, the
  // energy ball below would find no robot free.
  EXPECT_TRUE(powers.smash.StrikeByTag(smashed, true));
  EXPECT_FALSE(w.gm.TrafficRobotActive);
  EXPECT_EQ(CityLifeTestWorld::Car(smashed).Health, 50);
  EXPECT_FALSE(CityLifeTestWorld::Mover(smashed).EngineRunning);

  EXPECT_TRUE(powers.energy.StrikeByTag(struck, true));
  EXPECT_TRUE(w.gm.TrafficRobotActive);
  EXPECT_EQ(CityLifeTestWorld::Car(struck).Health, 90) << "converted, not damaged";
}

// A friendly car and a passer-by take either volume's own damage.
TEST(TrafficTest, ASmashAndAnEnergyBallDealTheirOwnDamageToAFriendlyCarAndAPasserBy) {
  CityLifeTestWorld w;
  w.PutPlayer({0.0f, 0.0f, 40.0f});
  const auto streets = w.Street(-20.0f, 20.0f, 10.0f);
  GameObject& car = w.Place(*TrafficCarTemplates()[0], *streets[0]);
  // Guards the choice of template 0: a hostile car would turn into a robot instead of losing
  // health.
  ASSERT_FALSE(car.GetComponent<TrafficCarBehavior>()->Hostile);
  GameObject& walker = w.Place(*PedestrianTemplates()[0], *streets[4]);
  w.Step(2);
  TrafficTestPowers powers(w);

  EXPECT_TRUE(powers.smash.StrikeByTag(car, true));
  EXPECT_EQ(CityLifeTestWorld::Car(car).Health, 50);
  // The second strike adds to the first: 90 minus 40 is 50, minus 30 is 20.
  EXPECT_TRUE(powers.energy.StrikeByTag(car, false));
  EXPECT_EQ(CityLifeTestWorld::Car(car).Health, 20);
  EXPECT_FALSE(w.gm.TrafficRobotActive);

  CivilianHealth& passer_by = CityLifeTestWorld::Civilian(walker);
  // The passer-by's starting health is not fixed by this test, so only the loss is compared. It
  // must be both amounts together, 70.
  const int before = passer_by.Health;
  EXPECT_TRUE(powers.smash.StrikeByTag(walker, true));
  EXPECT_TRUE(powers.energy.StrikeByTag(walker, true));
  EXPECT_EQ(before - passer_by.Health, 40 + 30);
}

TEST(StreetMobTest, TheRespectTextFlashesWhenTheLastGangsterResetsAndTheRebuildRearmsTheZone) {
  CityLifeTestWorld w;
  GameObject& zone = w.game.engine().CreateObject("Zone");
  zone.AddComponent<SphereCollider>(5.0f).SetTrigger(true);
  MobTrigger& trigger = zone.AddComponent<MobTrigger>();
  MobInteractable& mob = zone.AddComponent<MobInteractable>();
  GameObject& glow = w.game.engine().CreateObject("Glow", &zone.GetTransform());
  GameObject& blip = w.game.engine().CreateObject("Blip", &zone.GetTransform());
  trigger.Particles = glow.GetRef();
  trigger.MobBlip = blip.GetRef();
  // Two deaths are needed although only one gangster object exists, because the mob counts calls
  // to RegisterPoolDeath.
  mob.PoolSize = 2;
  GameObject& gangster = w.game.engine().CreateObject("Gangster");
  mob.Gangsters = {gangster.GetRef()};
  // Each gangster has a stored position and rotation at the same index, so this list must match
  // Gangsters in length and order.
  mob.GangsterPositions = {{{3.0f, 0.0f, 4.0f}, kIdentity}};
  w.Step();

  // The trigger and the particles are switched off by hand, so nobody has to walk into the zone.
  trigger.DeactivateTriggerManually();
  EXPECT_TRUE(trigger.CurrentActiveMob);
  EXPECT_FALSE(blip.ActiveSelf());
  mob.DeactivateParticles();
  EXPECT_FALSE(glow.ActiveSelf());
  GameObject* flash = w.gm.RespectFlashText.Get();
  ASSERT_NE(flash, nullptr);
  // The first of two deaths must change nothing yet. The second one fills the count, shows the
  // text, marks the pool empty and sets the count back to 0 for the next round.
  mob.RegisterPoolDeath();
  EXPECT_FALSE(flash->ActiveSelf());
  EXPECT_FALSE(mob.PoolEmpty);
  mob.RegisterPoolDeath();
  EXPECT_TRUE(flash->ActiveSelf());
  EXPECT_TRUE(mob.PoolEmpty);
  EXPECT_EQ(mob.DeathCount, 0);

  // The gangster is switched off as if beaten. It was created without a position, so its place at
  // (3, 0, 4) afterwards must come from the stored spawn point.
  gangster.SetActive(false);
  mob.RespawnGangsters();
  EXPECT_FALSE(mob.PoolEmpty) << "rebuilt once";
  // With Once and CurrentActiveMob both cleared, the zone can start a new fight.
  EXPECT_FALSE(trigger.Once);
  EXPECT_FALSE(trigger.CurrentActiveMob);
  EXPECT_TRUE(glow.ActiveSelf());
  EXPECT_TRUE(blip.ActiveSelf());
  EXPECT_TRUE(gangster.ActiveSelf());
  EXPECT_EQ(gangster.GetTransform().Position(), Vec3(3.0f, 0.0f, 4.0f));
}

// A wheel test's only camera (the scene's are switched off), high above the street: looking up it sees
// none of the city, looking down all of it.
struct TrafficWheelCamera {
  // The initialiser switches the other cameras off before the body runs. The view then starts
  // upwards, so the city is out of sight until a test calls LookDown.
  explicit TrafficWheelCamera(CityLifeTestWorld& w) : camera(Only(w)) {
    camera.GetTransform().SetPosition({100.0f, 150.0f, 10.0f});
    LookUp();
  }
  static Camera& Only(CityLifeTestWorld& w) {
    // Cameras() lists only the enabled ones, so the loop runs over a copy of the list. The test's
    // own camera is created after it, or it would be switched off too.
    const std::vector<Camera*> others = w.game.engine().GetSystem<RenderSystem>()->Cameras();
    for (Camera* other : others) other->SetEnabled(false);
    return w.game.engine().CreateObject("WheelTestCamera").AddComponent<Camera>();
  }
  // The view runs along the vertical axis, so that axis cannot also tell which way is up in the
  // picture. Forward is given for that instead, here and in LookDown.
  void LookUp() { camera.GetTransform().SetRotation(LookRotation(axis::Up, axis::Forward)); }
  void LookDown() { camera.GetTransform().SetRotation(LookRotation(-axis::Up, axis::Forward)); }
  Camera& camera;
};

// A wheel's rotation after `turns` frames of `step` degrees each, turned frame by frame as the car does.
Quat TrafficWheelTurned(Quat q, float step, int turns) {
  // The result is compared for exact equality, so multiplying and normalising once per turn is
  // essential. One turn by the summed angle would round differently.
  for (int i = 0; i < turns; ++i) q = glm::normalize(q * Euler(step, 0.0f, 0.0f));
  return q;
}

struct TrafficWheelCar {
  explicit TrafficWheelCar(CityLifeTestWorld& w)
      : car(w.Place(*TrafficCarTemplates()[0], *w.Street(60.0f, 140.0f, 40.0f)[0])),
        rotator(*car.GetComponent<TrafficCarWheelRotator>()),
        wheel(rotator.Wheels[0].Get()->GetTransform()) {}
  // Members are initialised in the order of their declaration, and each of the three is found
  // through the one before it. Reordering them would read an unset reference.
  GameObject& car;
  TrafficCarWheelRotator& rotator;
  Transform& wheel;
};

TEST(TrafficTest, WheelsNoCameraCouldSeeAreOwedTheirTurnsAndGetThemExactlyOnceSeen) {
  CityLifeTestWorld w;
  TrafficWheelCamera view(w);
  TrafficWheelCar c(w);
  w.Step();
  // Two conditions everything below rests on: the test's camera is the only one left, and the car
  // is outside its view.
  ASSERT_EQ(w.game.engine().GetSystem<RenderSystem>()->Cameras(), std::vector<Camera*>{&view.camera});
  ASSERT_FALSE(view.camera.GetFrustum().Contains(c.car.GetTransform().Position()));
  const Quat start = c.wheel.LocalRotation();
  // The first step may already have left a turn owed, so the starting value is read instead of
  // taken to be 0.
  const int owed = c.rotator.OwedTurns();
  // Out of sight at two frame times: the wheels keep still and the turns add up.
  w.Step(30);
  // The frame time changes halfway through the absence. A mere count of missed turns multiplied by
  // one step size would then give the wrong angle.
  w.game.world.dt = 1.0f / 50.0f;
  w.Step(20);
  EXPECT_EQ(c.wheel.LocalRotation(), start);
  // 30 frames at one frame time and 20 at the other make 50 more turns owed.
  EXPECT_EQ(c.rotator.OwedTurns(), owed + 50);
  EXPECT_TRUE(c.rotator.Wheels[3].Get()->GetTransform().LocalRotation() == start);

  view.LookDown();
  w.game.world.dt = 1.0f / 60.0f;
  w.Step();
  ASSERT_TRUE(view.camera.GetFrustum().Contains(c.car.GetTransform().Position()));
  // A wheel turns by speed times frame time in each frame, so the two frame times give two step
  // sizes.
  const float step60 = c.rotator.CarWheelSpeed * (1.0f / 60.0f), step50 = c.rotator.CarWheelSpeed * (1.0f / 50.0f);
  // The turns are replayed in the order they were missed: the early ones and the first 30 at 1/60
  // s, then 20 at 1/50 s, and last the turn of the frame in which the car is seen. With 1 owed at
  // the start that makes 31, 20 and 1.
  Quat expected = TrafficWheelTurned(TrafficWheelTurned(TrafficWheelTurned(start, step60, owed + 30), step50, 20), step60, 1);
  EXPECT_EQ(c.rotator.OwedTurns(), 0);
  // All wheels must match to the last bit, not just the one watched while hidden.
  for (const Ref<GameObject>& wheel : c.rotator.Wheels) EXPECT_EQ(wheel.Get()->GetTransform().LocalRotation(), expected);
  // Seen, they turn frame by frame again.
  w.Step(5);
  expected = TrafficWheelTurned(expected, step60, 5);
  EXPECT_EQ(c.wheel.LocalRotation(), expected);
  EXPECT_EQ(c.rotator.OwedTurns(), 0);
}

TEST(TrafficTest, AStoppedCarOutOfSightShowsItsWheelsWhereTheyStoppedAndALongAbsenceComesBackWhole) {
  CityLifeTestWorld w;
  TrafficWheelCamera view(w);
  TrafficWheelCar c(w);
  w.Step();
  const Quat start = c.wheel.LocalRotation();
  const int owed = c.rotator.OwedTurns();
  const float step = c.rotator.CarWheelSpeed * (1.0f / 60.0f);
  w.Step(40);
  // With the power off, the next 10 frames add nothing, so only the 40 driven before remain owed.
  c.rotator.ToggleWheelPower(false);
  w.Step(10);
  EXPECT_EQ(c.rotator.OwedTurns(), owed + 40);
  view.LookDown();
  w.Step();
  // No extra turn is added for the frame in which the car comes into view, because the wheels are
  // stopped. They only catch up on what they had already driven.
  const Quat stopped = TrafficWheelTurned(start, step, owed + 40);
  EXPECT_EQ(c.wheel.LocalRotation(), stopped);
  w.Step(3);
  EXPECT_EQ(c.wheel.LocalRotation(), stopped);

  // Longer out of sight than the turns replayed one by one: the wheels come back at the same angle, to a
  // float's rounding.
  view.LookUp();
  c.rotator.ToggleWheelPower(true);
  // 150 turns past the limit for exact replay, so the catch-up can no longer go through every turn
  // one by one.
  const int away = TrafficCarWheelRotator::kExactCatchUpTurns + 150;
  w.Step(away);
  EXPECT_EQ(c.wheel.LocalRotation(), stopped);
  view.LookDown();
  w.Step();
  // The extra turn is that of the frame in which the car is seen again, since the wheels are
  // powered this time.
  const Quat expected = TrafficWheelTurned(stopped, step, away + 1);
  // A quaternion and its negative describe the same rotation, hence the absolute value. The dot
  // product is the cosine of half the angle between the two, so the tolerance of 1e-6 allows about
  // 0.16 degrees.
  EXPECT_GT(std::fabs(glm::dot(c.wheel.LocalRotation(), expected)), 1.0f - 1e-6f);
  EXPECT_EQ(c.rotator.OwedTurns(), 0);
}

}  // namespace
}  // namespace mc::test
