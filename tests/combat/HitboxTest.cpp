// Hitbox: one strike per target per activation, the push away from the owner, and the owner left alone.
#include "combat/Hitbox.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "character/RobotController.h"
#include "combat/Health.h"
#include "combat/IHitable.h"
#include "combat/IKickHelper.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/runtime/Time.h"
#include "tests/support/HeadlessWorld.h"

namespace mc {
namespace {

// A fist with a trigger box hangs below a robot, and targets are placed inside the box so that
// real physics steps deliver the trigger entries. Small recording components on the targets and on
// the fist keep what the hitbox did, and the tests read them after a step. The sequence is to
// place a target, switch the hitbox on, step the world and then look at strikes, pushes and
// entries. Switching the hitbox off ends an activation and makes earlier targets open to a strike
// again.
struct Strike {
  float amount;
  bool fire;
};

class StrikeRecorder : public Component, public IHitable {
 public:
  void ApplyDamage(float amount, bool fire) override { strikes.push_back({amount, fire}); }
  std::vector<Strike> strikes;
};

class PausingBody : public Component, public IKickHelper {
 public:
  void PauseForAWhile() override {
    ++pauses;
    // The body's state is noted at the moment of the call, which lets a test tell whether the
    // pause came before or after the body was released. It needs a RigidBody on the same object.
    kinematic_when_paused = GetComponent<RigidBody>()->IsKinematic();
  }
  int pauses = 0;
  bool kinematic_when_paused = false;
};

// Names every volume that enters the hitbox, so a test can tell "skipped" from "never touched".
class EntryLog : public Component {
 public:
  void OnTriggerEnter(Collider& other) override { names.push_back(other.Owner().Name()); }
  std::vector<std::string> names;
};

// A robot at the origin with its own Health and a static body volume, and a fist whose 4 m trigger box
// covers the robot and the ground in front of it. One physics step per frame.
class HitboxFixture : public ::testing::Test {
 protected:
  HitboxFixture() {
    robot.AddComponent<BoxCollider>(Vec3(1.0f));
    own_health = &robot.AddComponent<Health>();
    robot.AddComponent<RobotController>();

    fist.GetTransform().SetParent(&robot.GetTransform());
    // The box is centred 1 m ahead and reaches 2 m each way, so it spans z from -1 to 3 and holds
    // both the robot at 0 and the usual targets at 2.
    fist.GetTransform().SetLocalPosition(Vec3(0.0f, 0.0f, 1.0f));
    RigidBody& limb = fist.AddComponent<RigidBody>();
    // A kinematic body without gravity keeps the fist where its parent puts it while still letting
    // its trigger take part in physics.
    limb.SetKinematic(true);
    limb.SetUseGravity(false);
    volume = &fist.AddComponent<BoxCollider>(Vec3(4.0f));
    volume->SetTrigger(true);
    // The volume starts disabled, so nothing can enter it before a test switches the hitbox on.
    volume->SetEnabled(false);
    entries = &fist.AddComponent<EntryLog>();
    // The hitbox comes after the parent link and the robot's components, because it looks upward
    // for its owner's health and controller.
    hitbox = &fist.AddComponent<Hitbox>();
    hitbox->collider = RefOf(static_cast<Collider&>(*volume));
    hitbox->isSuperKick = true;
    hitbox->damage = 25.0f;
    hitbox->isFire = true;
    world.Step();
  }

  // A free-floating target with a body, a volume and a recorder on the same object.
  GameObject& Target(const Vec3& position, bool kinematic = false) {
    GameObject& o = world.Create("Target");
    o.GetTransform().SetPosition(position);
    o.AddComponent<BoxCollider>(Vec3(0.5f));
    RigidBody& body = o.AddComponent<RigidBody>();
    // With a mass other than 1, a push that depended on mass would miss the speeds the tests
    // expect.
    body.SetMass(3.0f);
    body.SetUseGravity(false);
    body.SetKinematic(kinematic);
    o.AddComponent<StrikeRecorder>();
    return o;
  }
  static const std::vector<Strike>& StrikesOn(GameObject& o) { return o.GetComponent<StrikeRecorder>()->strikes; }
  static void Place(GameObject& o, const Vec3& position) {
    o.GetTransform().SetPosition(position);
    // A struck target is already moving from the push, and without this it would drift away from
    // where the test puts it.
    o.GetComponent<RigidBody>()->SetVelocity(Vec3(0.0f));
  }

  test::HeadlessWorld world{Time::kFixedStep};
  // The initialisers from here on use the world, so it has to be declared first.
  PhysicsWorld& physics = world.engine.AddSystem<PhysicsWorld>(world.engine);
  GameObject& robot = world.Create("Robot");
  GameObject& fist = world.Create("Fist");
  Health* own_health = nullptr;
  BoxCollider* volume = nullptr;
  EntryLog* entries = nullptr;
  Hitbox* hitbox = nullptr;
};

TEST_F(HitboxFixture, FindsItsOwnerAndCharacterAboveItBeforeTheFirstFrame) {
  EXPECT_EQ(hitbox->ownHitable.Get(), static_cast<IHitable*>(own_health));
  EXPECT_EQ(hitbox->heroc.Get(), robot.GetComponent<RobotController>());
}

TEST_F(HitboxFixture, StrikesATargetOnceWithItsDamageAndPushesItAwayFromTheOwnerButNeverTheOwner) {
  GameObject& target = Target(Vec3(1.0f, 0.0f, 1.0f));
  hitbox->EnableHitbox(true);
  EXPECT_TRUE(volume->Enabled());
  world.Step();

  ASSERT_EQ(StrikesOn(target).size(), 1u);
  EXPECT_FLOAT_EQ(StrikesOn(target)[0].amount, 25.0f);
  EXPECT_TRUE(StrikesOn(target)[0].fire);
  // The robot's own volume entered the hitbox too and was left alone.
  EXPECT_NE(std::find(entries->names.begin(), entries->names.end(), "Robot"), entries->names.end());
  EXPECT_FLOAT_EQ(own_health->currentHealth, 100.0f);

  RigidBody& body = *target.GetComponent<RigidBody>();
  // The direction runs from the robot at the origin, about (0.71, 0, 0.71). Measured from the fist
  // at (0, 0, 1) it would be (1, 0, 0), so this also checks which of the two is used.
  const Vec3 expected = Normalized(Vec3(1.0f, 0.0f, 1.0f)) * hitbox->force;
  EXPECT_NEAR(body.Velocity().x, expected.x, 1e-4f);
  EXPECT_NEAR(body.Velocity().y, 0.0f, 1e-4f);
  EXPECT_NEAR(body.Velocity().z, expected.z, 1e-4f);
  EXPECT_NEAR(Length(body.AngularVelocity()), 0.0f, 1e-4f);

  // The continuous push, lifted by 20 after normalising, acts over the following step: mostly upward.
  world.Step();
  // The push acts as an acceleration of force times 20 for one step, with no division by the mass
  // of 3.
  EXPECT_NEAR(body.Velocity().y, hitbox->force * 20.0f * Time::kFixedStep, 0.02f);
  EXPECT_GT(Length(body.AngularVelocity()), 0.0f);
  EXPECT_EQ(StrikesOn(target).size(), 1u);
}

TEST_F(HitboxFixture, ATargetThatLeavesAndComesBackIsStruckOnlyAgainAfterTheHitboxIsSwitchedOffAndOn) {
  GameObject& target = Target(Vec3(0.0f, 0.0f, 2.0f));
  // The far point is well past the box's end at z = 3, so moving there is a real exit and coming
  // back a real second entry.
  const Vec3 inside(0.0f, 0.0f, 2.0f), outside(0.0f, 0.0f, 10.0f);
  hitbox->EnableHitbox(true);
  world.Step();
  ASSERT_EQ(StrikesOn(target).size(), 1u);

  Place(target, outside);
  world.Step();
  Place(target, inside);
  world.Step();
  EXPECT_EQ(StrikesOn(target).size(), 1u) << "re-entering during the same activation";

  hitbox->EnableHitbox(false);
  EXPECT_FALSE(volume->Enabled());
  // This list remembers who was struck during the activation. Emptying it is what allows the same
  // target to be struck again later.
  EXPECT_TRUE(hitbox->ihitables.empty());
  world.Step(3);
  EXPECT_EQ(StrikesOn(target).size(), 1u) << "a switched-off hitbox strikes nothing";

  hitbox->EnableHitbox(true);
  world.Step();
  EXPECT_EQ(StrikesOn(target).size(), 2u);

  // The other way of switching off must end the activation just as fully, so the next one brings a
  // third strike.
  hitbox->DisableHitbox();
  EXPECT_FALSE(volume->Enabled());
  world.Step();
  hitbox->EnableHitbox(true);
  world.Step();
  EXPECT_EQ(StrikesOn(target).size(), 3u);
}

TEST_F(HitboxFixture, WithoutSuperKickNothingIsDamagedOrPushed) {
  GameObject& target = Target(Vec3(0.0f, 0.0f, 2.0f));
  hitbox->isSuperKick = false;
  hitbox->EnableHitbox(true);
  world.Step(3);
  EXPECT_TRUE(StrikesOn(target).empty());
  // The target is not even remembered, so the switch is checked before anything is recorded.
  EXPECT_TRUE(hitbox->ihitables.empty());
  EXPECT_NEAR(Length(target.GetComponent<RigidBody>()->Velocity()), 0.0f, 1e-5f);
}

TEST_F(HitboxFixture, OnlyTheEnteringVolumesOwnObjectIsAskedForATarget) {
  // The recorder sits on the body's root; the volume that enters is on a child.
  GameObject& root = world.Create("Root");
  root.GetTransform().SetPosition(Vec3(0.0f, 0.0f, 2.0f));
  root.AddComponent<RigidBody>().SetUseGravity(false);
  auto& recorder = root.AddComponent<StrikeRecorder>();
  GameObject& part = world.engine.CreateObject("Part", &root.GetTransform());
  part.AddComponent<BoxCollider>(Vec3(0.5f));

  hitbox->EnableHitbox(true);
  world.Step();
  EXPECT_NE(std::find(entries->names.begin(), entries->names.end(), "Part"), entries->names.end());
  EXPECT_TRUE(recorder.strikes.empty());
}

TEST_F(HitboxFixture, ATargetWithoutABodyIsDamagedButNotPushed) {
  // The post has a volume and a recorder but no RigidBody, so the strike must not depend on
  // finding a body to push.
  GameObject& post = world.Create("Post");
  post.GetTransform().SetPosition(Vec3(0.0f, 0.0f, 2.0f));
  post.AddComponent<BoxCollider>(Vec3(0.5f));
  auto& recorder = post.AddComponent<StrikeRecorder>();
  hitbox->EnableHitbox(true);
  world.Step();
  EXPECT_EQ(recorder.strikes.size(), 1u);
}

TEST_F(HitboxFixture, AKickHelperIsPausedAndItsKinematicBodyIsReleasedBeforeThePush) {
  GameObject& target = Target(Vec3(0.0f, 0.0f, 2.0f), /*kinematic=*/true);
  auto& helper = target.AddComponent<PausingBody>();
  hitbox->EnableHitbox(true);
  world.Step();

  EXPECT_EQ(helper.pauses, 1);
  // The helper saw the body still kinematic, so the pause came first and the release after it.
  EXPECT_TRUE(helper.kinematic_when_paused);
  RigidBody& body = *target.GetComponent<RigidBody>();
  EXPECT_FALSE(body.IsKinematic());
  // A kinematic body does not respond to forces, so reaching full speed along z also shows that
  // the push came after the release.
  EXPECT_NEAR(body.Velocity().z, hitbox->force, 1e-4f);
}

}  // namespace
}  // namespace mc
