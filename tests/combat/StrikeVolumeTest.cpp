// Strike volumes: one strike per showing, routing by the struck tag, re-arming on hide, and the kick's push.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "city/BossEnemyHealth.h"
#include "city/CutMeshOnDeath.h"
#include "city/EnemyHealth.h"
#include "city/PoliceCarAI.h"
#include "city/PoliceCarHealth.h"
#include "combat/EnergyCollider.h"
#include "combat/KickCollider.h"
#include "combat/SmashCollider.h"
#include "core/GameManager.h"
#include "platform/packages/NpcBehaviour.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/runtime/Time.h"
#include "tests/support/HeadlessWorld.h"

namespace mc {
namespace {

// Places targets inside a trigger volume, steps the physics and reads how much health each one
// lost. The volume kinds are data (a tag, a function that adds the component, the tags to ignore),
// so the same parameterised tests run on several kinds. StrikeScene steps once in its constructor,
// and targets join afterwards; their fields are set before the next step, when the health
// components are expected to take their starting values. With a damage of 30, a target of 100
// survives the two strikes the tests give it, and a normal strike cannot be mistaken for the power
// hit of 2000.
constexpr int kDamage = 30;

struct VolumeKind {
  std::string tag;  // the tag the volume's own object must carry
  std::function<void(GameObject&, int)> add;
  // A listed tag is ignored on a target that carries just an EnemyHealth. "Police" is listed, yet
  // the same tag is struck when the object has a PoliceCarHealth.
  std::vector<std::string> unrouted;  // struck tags that must leave the volume armed
};

std::ostream& operator<<(std::ostream& os, const VolumeKind& kind) { return os << kind.tag; }

const VolumeKind kKick{"KickCollider",
                       [](GameObject& o, int damage) { o.AddComponent<KickCollider>().KickDamage = damage; },
                       {"TrafficCar", "NPC", "Police", "BossEnemy", "DummyCar", "Dragon", "Untagged"}};
// "Dragon" is absent from this list and the next, unlike the kick's, because these two volumes do
// strike a dragon; StrikeVolumePowerTest covers that.
const VolumeKind kSmash{"SmashCollider",
                        [](GameObject& o, int damage) { o.AddComponent<SmashCollider>().SmashDamage = damage; },
                        {"TrafficCar", "NPC", "Police", "BossEnemy", "DummyCar", "Untagged"}};
const VolumeKind kEnergy{"EnergyCollider",
                         [](GameObject& o, int damage) { o.AddComponent<EnergyCollider>().EnergyDamage = damage; },
                         {"TrafficCar", "NPC", "Police", "BossEnemy", "DummyCar", "Untagged"}};

// A static 4 m trigger at the origin carrying one strike volume, and kinematic targets placed inside it.
// One physics step per frame.
struct StrikeScene {
  // The tag comes apart from the kind so that a test can give the volume a wrong one; the
  // one-argument constructor passes the kind's own.
  StrikeScene(const VolumeKind& kind, const std::string& own_tag) {
    volume.SetTag(own_tag);
    volume.AddComponent<BoxCollider>(Vec3(4.0f)).SetTrigger(true);
    kind.add(volume, kDamage);
    // The volume runs one step alone, so a target added later enters a trigger that is already
    // active.
    world.Step();
  }
  explicit StrikeScene(const VolumeKind& kind) : StrikeScene(kind, kind.tag) {}

  GameObject& Target(const std::string& tag, const Vec3& position) {
    GameObject& o = world.Create(tag);
    o.SetTag(tag);
    o.GetTransform().SetPosition(position);
    o.AddComponent<BoxCollider>(Vec3(0.5f));
    RigidBody& body = o.AddComponent<RigidBody>();
    // Kinematic and without gravity, the target stays where it was put, so it remains inside the
    // volume however many steps a test runs.
    body.SetKinematic(true);
    body.SetUseGravity(false);
    return o;
  }
  // A target with an EnemyHealth of 100, whatever its tag.
  EnemyHealth& Enemy(const std::string& tag = "Enemy", const Vec3& position = Vec3(1.0f, 0.0f, 0.0f)) {
    return Target(tag, position).AddComponent<EnemyHealth>();
  }
  // Hiding the volume and showing it again starts its next activation.
  void HideAndShow() {
    volume.SetActive(false);
    // The step between the two calls lets the world run a frame with the volume hidden, so the
    // targets are met afresh when it returns.
    world.Step();
    volume.SetActive(true);
  }

  // The order of these members matters: they are initialised from top to bottom before the
  // constructor body, so the physics system exists by the time the volume gets its collider.
  test::HeadlessWorld world{Time::kFixedStep};
  PhysicsWorld& physics = world.engine.AddSystem<PhysicsWorld>(world.engine);
  GameObject& volume = world.Create("Volume");
};

float Lost(const EnemyHealth& h) { return h.maxHealth - h.Health; }

class StrikeVolumeTest : public ::testing::TestWithParam<VolumeKind> {};

TEST_P(StrikeVolumeTest, StrikesOneEnemyPerShowingWithItsDamageAndHidingRearmsIt) {
  StrikeScene scene(GetParam());
  EnemyHealth& a = scene.Enemy("Enemy", Vec3(1.0f, 0.0f, 0.0f));
  EnemyHealth& b = scene.Enemy("Enemy", Vec3(-1.0f, 0.0f, 0.0f));
  scene.world.Step(5);  // entry, then several stays
  EXPECT_FLOAT_EQ(Lost(a) + Lost(b), kDamage);
  // The sum alone would also accept a split strike, such as 15 and 15, so one of the two must have
  // lost nothing.
  EXPECT_TRUE(Lost(a) == 0.0f || Lost(b) == 0.0f) << "two enemies struck by one showing";

  scene.HideAndShow();
  scene.world.Step(5);
  // The second showing may pick either enemy, so just the total is checked: 2 * 30 = 60.
  EXPECT_FLOAT_EQ(Lost(a) + Lost(b), 2 * kDamage);
}

TEST_P(StrikeVolumeTest, ATagWithoutACaseLeavesTheVolumeArmedForTheNextEnemy) {
  for (const std::string& tag : GetParam().unrouted) {
    SCOPED_TRACE(tag);
    StrikeScene scene(GetParam());
    // It carries an EnemyHealth too: routing goes by tag, not by what happens to be there.
    EnemyHealth& other = scene.Enemy(tag, Vec3(-1.0f, 0.0f, 0.0f));
    scene.world.Step(3);
    EXPECT_EQ(Lost(other), 0.0f);

    // The ignored target is still inside when this enemy arrives. Had it used up the volume's one
    // strike, the enemy would lose 0 instead of 30.
    EnemyHealth& enemy = scene.Enemy();
    scene.world.Step(3);
    EXPECT_FLOAT_EQ(Lost(enemy), kDamage);
  }
}

TEST_P(StrikeVolumeTest, AVolumeWhoseObjectLacksItsTagStrikesNothing) {
  StrikeScene scene(GetParam(), "Untagged");
  EnemyHealth& enemy = scene.Enemy();
  scene.world.Step(3);
  EXPECT_EQ(Lost(enemy), 0.0f);
}

// A police vehicle takes the volume's own damage, once per showing.
TEST_P(StrikeVolumeTest, StrikesAPoliceVehicleWithItsDamageOncePerShowing) {
  StrikeScene scene(GetParam());
  PoliceCarHealth& police = scene.Target("Police", Vec3(1.0f, 0.0f, 0.0f)).AddComponent<PoliceCarHealth>();
  scene.world.Step(5);
  // Here the loss is _Health minus Health. Five steps inside still cost 30, and the second showing
  // brings it to 60.
  EXPECT_EQ(police._Health - police.Health, kDamage);
  scene.HideAndShow();
  scene.world.Step(5);
  EXPECT_EQ(police._Health - police.Health, 2 * kDamage);
  EXPECT_FALSE(police.IsDead);
}

// The tag becomes the test's name suffix. GoogleTest needs these suffixes to be unique and made of
// letters and digits, so a new kind's tag has to fit that.
INSTANTIATE_TEST_SUITE_P(StrikeVolume, StrikeVolumeTest, ::testing::Values(kKick, kSmash, kEnergy),
                         [](const auto& info) { return info.param.tag; });

class StrikeVolumePowerTest : public ::testing::TestWithParam<VolumeKind> {};

TEST_P(StrikeVolumePowerTest, ADragonIsStruckForTwoThousandOnlyWhileItStaysInside) {
  StrikeScene scene(GetParam());
  EnemyHealth& dragon = scene.Enemy("Dragon");
  // Raised from 100 so that a loss of 2000 can be told from mere death.
  dragon.maxHealth = 5000.0f;
  scene.world.Step();  // the entry step
  EXPECT_EQ(Lost(dragon), 0.0f) << "struck on entry";
  // Three more steps inside bring one hit, not three: the loss is 2000, not 6000.
  scene.world.Step(3);
  EXPECT_FLOAT_EQ(Lost(dragon), 2000.0f);
}

TEST_P(StrikeVolumePowerTest, AnEnemyWithoutEnemyHealthTakesThePowerKillOnItsCutMesh) {
  StrikeScene scene(GetParam());
  CutMeshOnDeath& cut = scene.Target("Enemy", Vec3(1.0f, 0.0f, 0.0f)).AddComponent<CutMeshOnDeath>();
  cut.isSimpleEnemies = true;
  scene.world.Step(2);
  // CutMeshOnDeath counts down maxHealth itself, so one hit takes it from 100 to -1900.
  EXPECT_FLOAT_EQ(cut.maxHealth, 100.0f - 2000.0f);
}

TEST_P(StrikeVolumePowerTest, AnEnemyWithBothHealthsTakesTheVolumesDamageOnItsEnemyHealthOnly) {
  StrikeScene scene(GetParam());
  GameObject& enemy = scene.Target("Enemy", Vec3(1.0f, 0.0f, 0.0f));
  EnemyHealth& health = enemy.AddComponent<EnemyHealth>();
  CutMeshOnDeath& cut = enemy.AddComponent<CutMeshOnDeath>();
  cut.isSimpleEnemies = true;
  scene.world.Step(3);
  EXPECT_FLOAT_EQ(Lost(health), kDamage);
  // The cut mesh is the fallback for an enemy without an EnemyHealth; with both present it must
  // stay at its full 100.
  EXPECT_FLOAT_EQ(cut.maxHealth, 100.0f);
}

TEST_P(StrikeVolumePowerTest, TheBossTakesOneFireballHitOnItsFirstTouchWhicheverOfItsVolumesIsStruck) {
  StrikeScene scene(GetParam());
  GameObject& boss = scene.Target("BossEnemy", Vec3(1.0f, 0.0f, 0.0f));
  boss.AddComponent<NpcBehaviour>().starting_health = 1000;
  BossEnemyHealth& health = boss.AddComponent<BossEnemyHealth>();
  // A second volume of the boss, also inside: one showing still strikes once.
  GameObject& fist = scene.world.engine.CreateObject("BossFist", &boss.GetTransform());
  fist.SetTag("BossEnemy");
  fist.AddComponent<BoxCollider>(Vec3(0.5f));
  scene.world.Step(4);
  // The boss's loss comes from its own FireballDamage, not from kDamage, and is taken once
  // although two of its colliders stay inside for four steps.
  EXPECT_FLOAT_EQ(health.maxHealth - health.currentHealth, health.FireballDamage);
}

INSTANTIATE_TEST_SUITE_P(StrikeVolume, StrikeVolumePowerTest, ::testing::Values(kSmash, kEnergy),
                         [](const auto& info) { return info.param.tag; });

// A kicked police car takes the kick's damage; only one whose policemen are out is knocked loose and spun.
TEST(StrikeVolumeKickTest, APoliceCarWithItsMenOutIsKnockedLooseAndSpunOthersOnlyTakeTheDamage) {
  for (bool men_out : {false, true}) {
    SCOPED_TRACE(men_out ? "men out" : "driving");
    // Each pass builds a new scene, so the first car's damage and the volume's spent strike do not
    // carry over.
    StrikeScene scene(kKick);
    GameObject& car = scene.Target("Police", Vec3(1.0f, 0.0f, 0.0f));
    PoliceCarHealth& police = car.AddComponent<PoliceCarHealth>();
    car.AddComponent<PoliceCarAI>().PoliceOut = men_out;
    scene.world.Step(3);
    EXPECT_EQ(police._Health - police.Health, kDamage);
    EXPECT_EQ(police.ForceCollision, men_out);
    // Target makes the body kinematic, so a body that no longer is shows that the kick knocked it
    // loose.
    EXPECT_EQ(car.GetComponent<RigidBody>()->IsKinematic(), !men_out);
  }
}

// Calls Push directly, so the kick needs neither a collider nor its tag here. Facing +X keeps the
// forward push in x, apart from the -0.1 in z.
TEST(StrikeVolumeKickTest, ThePushFollowsTheActivePlayersFacingLiftedAndPulledBack) {
  test::HeadlessWorld world{Time::kFixedStep};
  world.engine.AddSystem<PhysicsWorld>(world.engine);
  GameManager& gm = world.Create("GameManager").AddComponent<GameManager>();
  GameObject& player = world.Create("Player");
  player.GetTransform().SetRotation(Euler(Vec3(0.0f, 90.0f, 0.0f)));  // facing +X
  GameObject& target = world.Create("Target");
  RigidBody& body = target.AddComponent<RigidBody>();
  body.SetMass(2.0f);
  body.SetUseGravity(false);
  target.AddComponent<BoxCollider>();
  KickCollider& kick = world.Create("Kick").AddComponent<KickCollider>();
  kick.KickStrength = 100.0f;
  world.Step();

  // ActivePlayer is not set yet, so there is no facing to push along and the body must stay at
  // rest.
  kick.Push(body);
  world.Step();
  EXPECT_LT(Length(body.Velocity()), 1e-5f) << "pushed with no active player";

  gm.ActivePlayer = player.GetRef();
  kick.Push(body);
  world.Step();
  const Vec3 force = Vec3(1.0f, 0.5f, -0.1f) * kick.KickStrength;
  // Force over mass times one step: (100, 50, -10) / 2 gives (50, 25, -5), times kFixedStep.
  // Gravity is off, so y holds nothing but the lift.
  const Vec3 expected = force / body.Mass() * Time::kFixedStep;
  EXPECT_NEAR(body.Velocity().x, expected.x, 1e-3f);
  EXPECT_NEAR(body.Velocity().y, expected.y, 1e-3f);
  EXPECT_NEAR(body.Velocity().z, expected.z, 1e-3f);
}

}  // namespace
}  // namespace mc
