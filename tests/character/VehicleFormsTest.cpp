// The vehicle forms in play on flat ground: the car's drive, top speed and turning circle on real wheel
// physics, the flying car's forward-only flight and hover, the horse that never backs up, the car's air
// freeze and its timer, the car weapons, the radio and the engine glow.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "character/BullController.h"
#include "character/CarRadioScript.h"
#include "character/CarWeaponSystem.h"
#include "character/EngineController.h"
#include "character/FlightSystem.h"
#include "character/SteerHelperCustom.h"
#include "core/GameManager.h"
#include "platform/packages/VehicleController.h"
#include "platform/packages/WeaponLauncher.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/Transform.h"
#include "tests/content/GameplayWorld.h"

namespace mc {
namespace {

// Leaves out the vertical part, so bouncing on the suspension does not count as speed.
float VehicleFlat(const Vec3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }
// Degrees from +Z, growing toward +X: a forward of (1, 0, 0) gives 90. The result jumps at 180, so
// differences between headings go through DeltaAngle.
float VehicleHeading(const Transform& t) { return std::atan2(t.Forward().x, t.Forward().z) * kRad2Deg; }

struct VehicleFormsWorld {
  // The manager reference comes from game.Start(), so game has to stay declared before gm; members
  // are built in that order.
  explicit VehicleFormsWorld(GameplaySceneOptions options = test::FlatGround())
      : game(std::move(options)), gm(game.Start()) {}
  InputRegistry& Input() { return game.engine().Input(); }
  test::GameplayWorld game;
  GameManager& gm;
};

// The car starts in a corner of the 400 m ground and drives along the diagonal toward the middle.
struct VehicleCarWorld : VehicleFormsWorld {
  // The base has already started the game when this body runs. The waits and the switch depend on
  // their order: turn first, then change form, then settle.
  explicit VehicleCarWorld(Vec3 spawn = Vec3(0.0f)) : VehicleFormsWorld(test::FlatGround(spawn)) {
    game.world.StepSeconds(0.5);  // the robot turns toward the middle
    gm.TransformRobotToCar();
    game.world.StepSeconds(1.5);  // dropped from 2 m, it settles on its wheels
  }
  GameObject& Car() { return *gm.CarPlayer; }
  VehicleController& Controller() { return *Car().GetComponent<VehicleController>(); }
  float Speed() { return VehicleFlat(Car().GetComponent<RigidBody>()->Velocity()); }
};

// With the edges at 200 m, this is 15 m from each of two sides and leaves about 262 m of diagonal
// to the middle for speeding up and braking.
const Vec3 kVehicleCarCorner(-185.0f, 0.0f, -185.0f);

TEST(VehicleFormsTest, CarAcceleratesToItsTopSpeedAndBrakes) {
  VehicleCarWorld w(kVehicleCarCorner);
  // The timings below only hold for a car that has settled: four wheels down and a tilt under
  // about 8 degrees.
  EXPECT_EQ(w.Controller().WheelsOnGround(), 4);
  EXPECT_GT(w.Car().GetTransform().Up().y, 0.99f);
  w.Input().SetAxis("Vertical", 1.0f);
  w.game.world.StepSeconds(4.0);
  EXPECT_GE(w.Speed(), 12.0f);
  w.game.world.StepSeconds(6.0);
  // Ten seconds of full gas in total; the speed must level off at the limit, neither short of it
  // nor beyond.
  EXPECT_NEAR(w.Speed(), w.Controller().topSpeed, 1.5f);
  EXPECT_GT(w.Car().GetTransform().Up().y, 0.98f);
  EXPECT_EQ(w.Controller().WheelsOnGround(), 4);
  // Braking from the top speed takes a few seconds; held on, the brake then reverses.
  w.Input().SetAxis("Vertical", -1.0f);
  w.game.world.StepSeconds(3.9);
  // ForwardSpeed() is signed and is near its zero crossing here, so the absolute value accepts a
  // car still rolling slightly forward or already slightly backward.
  EXPECT_LT(std::fabs(w.Controller().ForwardSpeed()), 2.5f);
  w.game.world.StepSeconds(6.0);
  EXPECT_NEAR(w.Controller().ForwardSpeed(), -w.Controller().reverseTopSpeed, 1.0f);
}

TEST(VehicleFormsTest, NitroLiftsTheTopSpeed) {
  VehicleCarWorld w(kVehicleCarCorner);
  // The vertical axis is left at zero, so all the drive comes from the button.
  w.Input().SetButton("Nitro", true);  // nitro also holds the gas
  w.game.world.StepSeconds(7.0);
  // The margin of 5 is well outside the 1.5 tolerance of the plain top speed test, so ordinary gas
  // could not pass here.
  EXPECT_GT(w.Speed(), w.Controller().topSpeed + 5.0f);
  EXPECT_TRUE(w.Controller().Boosting());
}

TEST(VehicleFormsTest, CarTurnsRightOnATightCircleWithoutSliding) {
  VehicleCarWorld w;
  w.Input().SetAxis("Vertical", 0.5f);
  w.game.world.StepSeconds(2.0);
  // Easing the gas and waiting a second lets the car settle into the turn before anything is
  // measured.
  w.Input().SetAxis("Vertical", 0.2f);
  w.Input().SetAxis("Horizontal", 1.0f);
  w.game.world.StepSeconds(1.0);
  const float speed = w.Speed();
  const float heading0 = VehicleHeading(w.Car().GetTransform());
  w.game.world.StepSeconds(0.5);
  const float turned = DeltaAngle(heading0, VehicleHeading(w.Car().GetTransform()));
  EXPECT_GT(turned, 0.0f) << "right stick turns right";
  // Radius is arc length over angle in radians. At 6 m/s the half second covers 3 m; a turn of 30
  // degrees is 0.524 rad, which gives about 5.7 m.
  const float radius = speed * 0.5f / (std::fabs(turned) * kDeg2Rad);
  EXPECT_GT(radius, 3.5f);
  EXPECT_LT(radius, 12.0f);
  const Vec3 v = w.Car().GetComponent<RigidBody>()->Velocity();
  // Speed across the car under 30% of the total means the motion is within about 17 degrees of the
  // nose or tail line.
  EXPECT_LT(std::fabs(Dot(v, w.Car().GetTransform().Right())), 0.3f * VehicleFlat(v)) << "the tyres grip";
  EXPECT_GT(w.Car().GetTransform().Up().y, 0.97f);
}

TEST(VehicleFormsTest, FlyingCarFliesAlongItsNoseAndHoversWhenTheStickIsReleased) {
  VehicleFormsWorld w;
  w.gm.TransformRobotToFlyingCar();
  GameObject& craft = *w.gm.FlyingCarPlayer;
  RigidBody& body = *craft.GetComponent<RigidBody>();
  w.game.world.StepSeconds(1.0);
  const float start_height = craft.GetTransform().Position().y;
  EXPECT_LT(Length(body.Velocity()), 0.5f) << "switched on with the stick released, it hovers";

  w.Input().SetAxis("Vertical", 1.0f);
  w.Input().SetAxis("Horizontal", 0.4f);
  // Checked on every frame, because a sideways drift that corrects itself would not show in the
  // final speed.
  for (int i = 0; i < 120; ++i) {
    w.game.world.Step();
    const Vec3 v = body.Velocity();
    // At a near standstill the direction of the velocity means little, so slow frames are skipped.
    if (Length(v) > 1.0f) {
      ASSERT_LT(Angle(v, craft.GetTransform().Forward()), 15.0f) << "frame " << i;
    }
  }
  EXPECT_GT(Length(body.Velocity()), 15.0f);
  EXPECT_GT(craft.GetTransform().Position().y, start_height + 1.0f) << "stick forward climbs";

  w.Input().SetAxis("Vertical", 0.0f);
  w.Input().SetAxis("Horizontal", 0.0f);
  // Taken after the stick is released but before any step, so it is still the full powered speed.
  const float cruising = Length(body.Velocity());
  w.game.world.StepSeconds(2.0);
  const float slowing = Length(body.Velocity());
  EXPECT_LT(slowing, cruising);
  EXPECT_GT(slowing, 0.5f) << "it decays, it does not stop dead";
  w.game.world.StepSeconds(8.0);
  // Ten seconds after release the craft counts as stopped, and only then is its height taken as
  // the hover reference.
  EXPECT_LT(Length(body.Velocity()), 0.5f);
  const float hover = craft.GetTransform().Position().y;
  w.game.world.StepSeconds(1.0);
  // Free fall would lose nearly 5 m in this second.
  EXPECT_NEAR(craft.GetTransform().Position().y, hover, 0.1f) << "no gravity on the hovering craft";
}

TEST(VehicleFormsTest, HorseNeverBacksUpAndSpinsRightOnAFullPullBack) {
  VehicleFormsWorld w;
  w.gm.TransformRobotToHorse();
  // Lets the horse come to rest, so that later movement can only come from the stick.
  w.game.world.StepSeconds(1.5);
  GameObject& horse = *w.gm.HorseModel;
  const Vec3 start = horse.GetTransform().Position();
  const float heading0 = VehicleHeading(horse.GetTransform());

  w.Input().SetAxis("Vertical", -0.5f);
  w.game.world.StepSeconds(1.0);
  // Multiplying by (1, 0, 1) removes the height, so settling up or down does not count as
  // movement.
  EXPECT_LT(Distance(horse.GetTransform().Position() * Vec3(1, 0, 1), start * Vec3(1, 0, 1)), 0.05f);

  w.Input().SetAxis("Vertical", -1.0f);
  // A full pull turns the horse on the spot: the heading must change while the position stays
  // within the same 5 cm.
  w.game.world.StepSeconds(0.5);
  EXPECT_LT(Distance(horse.GetTransform().Position() * Vec3(1, 0, 1), start * Vec3(1, 0, 1)), 0.05f);
  EXPECT_GT(DeltaAngle(heading0, VehicleHeading(horse.GetTransform())), 30.0f) << "spins rightward";

  w.Input().SetAxis("Vertical", 1.0f);
  w.game.world.StepSeconds(1.0);
  // Shows that the horse can move at all, so standing still under the pull back was not a horse
  // that was stuck.
  EXPECT_GT(Distance(horse.GetTransform().Position(), start), 3.0f);
}

TEST(VehicleFormsTest, HorseRunButtonsCompoundAndReset) {
  VehicleFormsWorld w;
  w.gm.TransformRobotToHorse();
  w.game.world.Step();
  BullController& bull = *w.gm.HorseModel->GetComponent<BullController>();
  // Read from the component, so the compounding check holds for whatever speed the horse is set up
  // with.
  const float base = bull.speed;
  bull.runningboolt();
  bull.runningboolt();
  // Each press multiplies the current speed, not the base: 10 would become 13 and then 16.9.
  EXPECT_FLOAT_EQ(bull.speed, base * 1.3f * 1.3f);
  EXPECT_TRUE(bull.isrunning);
  EXPECT_TRUE(bull.Smashollider->ActiveSelf());
  bull.runningboolF();
  // The reset is checked against a fixed 20, not against the speed read at the start.
  EXPECT_FLOAT_EQ(bull.speed, 20.0f);
  EXPECT_FALSE(bull.isrunning);
}

TEST(VehicleFormsTest, CarInTheAirKeepsItsRotationUntilGroundOrFiveSeconds) {
  test::HeadlessWorld world;
  world.engine.AddSystem<PhysicsWorld>(world.engine);
  GameObject& ground = world.Create("Ground");
  ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
  ground.AddComponent<BoxCollider>(Vec3(100.0f, 1.0f, 100.0f));
  GameObject& car = world.Create("Car");
  // High up and without gravity, the car stays in the air for the whole wait, so only the timer
  // can ground it.
  car.GetTransform().SetPosition({0.0f, 60.0f, 0.0f});
  RigidBody& body = car.AddComponent<RigidBody>();
  body.SetUseGravity(false);
  car.AddComponent<BoxCollider>();
  SteerHelperCustom& helper = car.AddComponent<SteerHelperCustom>();
  world.engine.Tick(0.02f);
  EXPECT_FALSE(helper.GetGrounded());
  EXPECT_EQ(body.Constraints(), BodyConstraints::FreezeRotation);

  int grounded_steps = 0;
  // 270 ticks. Rounding guards against a quotient just under 270, which a plain cast would cut to
  // 269. The 0.4 s beyond five seconds absorbs waits that overrun by a frame.
  const int steps = static_cast<int>(std::lround(5.4 / 0.02));
  for (int i = 0; i < steps; ++i) {
    world.engine.Tick(0.02f);
    // Steps are counted because the flag drops again at once; looking only at the end would miss
    // it.
    if (helper.GetGrounded()) ++grounded_steps;
  }
  EXPECT_EQ(grounded_steps, 1) << "after 5 waits of 1 s the flag is set for one step";
  EXPECT_FALSE(helper.GetGrounded());

  // Now the ground is close enough to be detected, so a single tick grounds the car and frees its
  // rotation without the timer.
  car.GetTransform().SetPosition({0.0f, 2.0f, 0.0f});
  world.engine.Tick(0.02f);
  EXPECT_TRUE(helper.GetGrounded());
  EXPECT_EQ(body.Constraints(), BodyConstraints::None);
}

TEST(VehicleFormsTest, CarWeaponsFireWhileHeldAndStopWhenSwitchedOff) {
  VehicleFormsWorld w;
  w.gm.TransformRobotToCar();
  w.game.world.StepSeconds(1.0);
  CarWeaponSystem& weapons = *w.gm.CarPlayer->GetComponent<CarWeaponSystem>();
  WeaponLauncher& gun = *weapons.MiniGunLauncherA;
  WeaponLauncher& rocket = *weapons.MissileLuncherA;
  w.Input().SetButton("MachineGunFire", true);
  w.Input().SetButton("MissileFire", true);
  w.game.world.StepSeconds(1.0);
  const int shots = gun.ShotsFired();
  // The launcher's own rate limit: one shot per FireRate.
  EXPECT_NEAR(shots, 1.0f / gun.FireRate, 2.0f);
  EXPECT_NEAR(rocket.ShotsFired(), 1.0f / rocket.FireRate, 1.0f);
  // Both mini guns answer to the same button, so their counts must match exactly.
  EXPECT_EQ(weapons.MiniGunLauncherB->ShotsFired(), shots);

  weapons.SetEnabled(false);
  EXPECT_TRUE(weapons.StickyControl);
  // Disabling also releases the held button in the input registry.
  EXPECT_FALSE(w.Input().GetButton("MachineGunFire"));
  // Pressed again so that the silence below is due to the disabled weapons and not to the released
  // button.
  w.Input().SetButton("MachineGunFire", true);  // still held down
  const int before = gun.ShotsFired();
  w.game.world.StepSeconds(1.0);
  EXPECT_EQ(gun.ShotsFired(), before);

  weapons.SetEnabled(true);
  EXPECT_FALSE(weapons.StickyControl);
  // Fired by a direct call instead of a held button. No frame runs between the two calls, so the
  // second falls inside the launcher's interval.
  weapons.ShootFireBall();
  EXPECT_EQ(weapons.FireBall->ShotsFired(), 1);
  weapons.ShootFireBall();  // within its rate limit
  EXPECT_EQ(weapons.FireBall->ShotsFired(), 1);
}

TEST(VehicleFormsTest, RadioWrapsBothWaysAndIsQuietWithoutClips) {
  test::HeadlessWorld world;
  CarRadioScript& radio = world.Create("Radio").AddComponent<CarRadioScript>();
  // Empty clips are enough, since only their number matters for the index.
  radio.clipsToPlay = {std::make_shared<const AudioClip>(), std::make_shared<const AudioClip>(),
                       std::make_shared<const AudioClip>()};
  world.Step();
  EXPECT_EQ(radio.totalSongs, 3);
  // Each expected index builds on the press before it, so the order matters. From 0, left wraps to
  // 2 and right wraps back to 0; the value 7 leaves the index where it is.
  const struct {
    CarRadioBtnType button;
    int expected;
  } presses[] = {{CarRadioBtnType::LEFT, 2}, {CarRadioBtnType::RIGHT, 0}, {CarRadioBtnType::CHANGEMUSIC, 1},
                 {CarRadioBtnType::RIGHT, 2}, {CarRadioBtnType::RIGHT, 0}, {static_cast<CarRadioBtnType>(7), 0}};
  for (const auto& p : presses) {
    radio.ButtonClicked(p.button);
    EXPECT_EQ(radio.currentAudioClipIndex, p.expected) << static_cast<int>(p.button);
  }

  CarRadioScript& silent = world.Create("SilentRadio").AddComponent<CarRadioScript>();
  world.Step();
  silent.ButtonClicked(CarRadioBtnType::LEFT);
  silent.ChangeMusic();
  EXPECT_EQ(silent.currentAudioClipIndex, 0);
  // Logged once in all, although the radio was used twice.
  EXPECT_EQ(world.log.Count("CarRadioScript: the radio has no clips"), 1);
}

TEST(VehicleFormsTest, EngineGlowFollowsTheWKeyUpToEachCeiling) {
  test::HeadlessWorld world;
  GameObject& o = world.Create("Engine");
  // Hidden until both lists are filled, so the component starts with its wiring complete.
  o.SetActive(false);
  ParticleSystem& a = world.Create("GlowA").AddComponent<ParticleSystem>();
  ParticleSystem& b = world.Create("GlowB").AddComponent<ParticleSystem>();
  a.SetMaterial(std::make_shared<Material>("A"));
  auto edged = std::make_shared<Material>("B");
  // The edge colour is the difference between the two materials: B's glow is checked in the red
  // channel of its tint, A's in the alpha.
  edged->SetColor("_ColorEdge", Vec4(1.0f));
  b.SetMaterial(edged);
  EngineController& glow = o.AddComponent<EngineController>();
  glow.EngineParticleSystems = {RefOf(a), RefOf(b)};
  // Matched to the particle systems by index: 0.5 belongs to A and 1.0 to B.
  glow.MaxParticleSystemsAlpha = {0.5f, 1.0f};
  o.SetActive(true);
  world.engine.Input().SetKey("W", true);
  world.StepSeconds(2.0);
  EXPECT_FLOAT_EQ(glow.speed, 1.0f);
  // The glow itself has reached 1, but A stops at its own ceiling of 0.5.
  EXPECT_FLOAT_EQ(a.GetMaterial()->GetColor("_TintColor").a, 0.5f);
  EXPECT_FLOAT_EQ(edged->GetColor("_TintColor").r, 1.0f);
  world.engine.Input().SetKey("W", false);
  world.StepSeconds(0.5);
  // Half a second after release the glow has fallen from 1 to about 0.5, a rate of one per second;
  // the tolerance covers a few frames.
  EXPECT_NEAR(glow.speed, 0.5f, 0.05f);

  GameObject& bad = world.Create("BadEngine");
  bad.SetActive(false);
  EngineController& short_list = bad.AddComponent<EngineController>();
  short_list.EngineParticleSystems = {RefOf(a), RefOf(b)};
  // One ceiling for two systems leaves the second without a match.
  short_list.MaxParticleSystemsAlpha = {0.5f};
  bad.SetActive(true);
  world.engine.Input().SetKey("W", true);
  world.StepSeconds(0.5);
  // Exactly zero with the key held: a glow with mismatched lists never starts to rise.
  EXPECT_EQ(short_list.speed, 0.0f);
  // One message in total, not one for each frame of the half second.
  EXPECT_EQ(world.log.Count("alpha ceilings; the engine glow is off"), 1);
}

}  // namespace
}  // namespace mc
