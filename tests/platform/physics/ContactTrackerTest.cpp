// Trigger and collision callbacks: enter, stay and exit across moves, hiding and disabling, who hears them,
// and what a collision tells its receiver.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "tests/platform/physics/PhysicsTestKit.h"

namespace mc::test {
namespace {

// A static trigger Zone and a floating dynamic Ball, each logging what it hears.
class TriggerContacts : public ::testing::Test {
 protected:
  void SetUp() override {
    zone = &h.Box("Zone", Vec3(0, 0, 0), Vec3(2), 0, true);
    zone->AddComponent<ContactLog>(journal);
    ball = &h.Sphere("Ball", Vec3(10, 0, 0), 0.5f);
    h.Body(*ball, 1.0f, false);
    ball->AddComponent<ContactLog>(journal);
    h.Step();
  }
  void MoveBallTo(const Vec3& p) { ball->GetTransform().SetPosition(p); }
  // The lines of one step; the two sides of a pair may come in either order, so they are sorted.
  std::vector<std::string> StepLines() {
    journal.lines.clear();
    h.Step();
    std::vector<std::string> lines = journal.lines;
    std::sort(lines.begin(), lines.end());
    return lines;
  }
  using Lines = std::vector<std::string>;

  Journal journal;
  PhysicsHarness h;
  GameObject* zone = nullptr;
  GameObject* ball = nullptr;
};

TEST_F(TriggerContacts, EnterStayExitAsTheBodyMovesInAndOut) {
  EXPECT_EQ(StepLines(), Lines{});
  MoveBallTo(Vec3(0.5f, 0, 0));
  EXPECT_EQ(StepLines(), (Lines{"Ball trigger-enter Zone", "Zone trigger-enter Ball"}));
  EXPECT_EQ(StepLines(), (Lines{"Ball trigger-stay Zone", "Zone trigger-stay Ball"}));
  EXPECT_EQ(StepLines(), (Lines{"Ball trigger-stay Zone", "Zone trigger-stay Ball"}));
  MoveBallTo(Vec3(10, 0, 0));
  EXPECT_EQ(StepLines(), (Lines{"Ball trigger-exit Zone", "Zone trigger-exit Ball"}));
  EXPECT_EQ(StepLines(), Lines{});
}

TEST_F(TriggerContacts, HidingEitherSideEndsTheContactAndShowingStartsItAgain) {
  MoveBallTo(Vec3(0.5f, 0, 0));
  h.Step(2);
  ball->SetActive(false);
  // The hidden ball hears nothing; the zone hears the exit at the next step and no stay.
  EXPECT_EQ(StepLines(), (Lines{"Zone trigger-exit Ball"}));
  EXPECT_EQ(StepLines(), Lines{});
  ball->SetActive(true);
  EXPECT_EQ(StepLines(), (Lines{"Ball trigger-enter Zone", "Zone trigger-enter Ball"}));

  zone->SetActive(false);
  EXPECT_EQ(StepLines(), (Lines{"Ball trigger-exit Zone"}));
  zone->SetActive(true);
  EXPECT_EQ(StepLines(), (Lines{"Ball trigger-enter Zone", "Zone trigger-enter Ball"}));
}

TEST_F(TriggerContacts, DisablingAVolumeEndsItsContactsForBothSides) {
  MoveBallTo(Vec3(0.5f, 0, 0));
  h.Step(2);
  // The zone's object stays active, so its (disabled) components still hear the exit.
  zone->GetComponent<BoxCollider>()->SetEnabled(false);
  zone->GetComponent<ContactLog>()->SetEnabled(false);
  EXPECT_EQ(StepLines(), (Lines{"Ball trigger-exit Zone", "Zone trigger-exit Ball"}));
  EXPECT_EQ(StepLines(), Lines{});
  zone->GetComponent<BoxCollider>()->SetEnabled(true);
  EXPECT_EQ(StepLines(), (Lines{"Ball trigger-enter Zone", "Zone trigger-enter Ball"}));
}

TEST_F(TriggerContacts, StepsFromOneVolumeToTheNextEndOnTouching) {
  GameObject& next = h.Box("Next", Vec3(4, 0, 0), Vec3(2), 0, true);
  next.AddComponent<ContactLog>(journal);
  MoveBallTo(Vec3(0.5f, 0, 0));
  h.Step();
  MoveBallTo(Vec3(4, 0, 0));
  StepLines();
  const int last_exit = std::max(journal.IndexOf("Zone trigger-exit Ball"), journal.IndexOf("Ball trigger-exit Zone"));
  const int first_enter =
      std::min(journal.IndexOf("Next trigger-enter Ball"), journal.IndexOf("Ball trigger-enter Next"));
  EXPECT_EQ(journal.lines.size(), 4u);
  EXPECT_GE(first_enter, 0);
  EXPECT_LT(last_exit, first_enter);
}

TEST_F(TriggerContacts, AThrowingHookDoesNotStopTheOthers) {
  struct Thrower : Component {
    void OnTriggerEnter(Collider&) override { throw std::runtime_error("boom"); }
  };
  ball->AddComponent<Thrower>();
  MoveBallTo(Vec3(0.5f, 0, 0));
  EXPECT_EQ(StepLines(), (Lines{"Ball trigger-enter Zone", "Zone trigger-enter Ball"}));
  EXPECT_TRUE(h.world.log.Contains("Exception in OnTriggerEnter of Ball: boom"));
}

// Volumes on children of a body belong to it; triggers on a non-body object's children report to themselves.
// Destroys the object it is given at once, from its first stay.
class TriggerContactsDestroyer : public Component {
 public:
  explicit TriggerContactsDestroyer(GameObject*& target) : target_(target) {}
  void OnTriggerStay(Collider& /*other*/) override {
    if (!target_) return;
    GameObject* doomed = target_;
    target_ = nullptr;
    GetEngine().DestroyImmediate(*doomed);
  }

 private:
  GameObject*& target_;
};

TEST_F(TriggerContacts, AStayHookDestroyingTheOtherSideAtOnceSilencesItFromThen) {
  MoveBallTo(Vec3(0.5f, 0, 0));
  h.Step(2);
  GameObject* doomed = ball;
  zone->AddComponent<TriggerContactsDestroyer>(doomed);
  journal.lines.clear();
  h.Step();
  // The zone logs its stay before the hook destroys the ball; the ball hears its stay only if its side came
  // first, and nothing of the pair reaches anyone after the destruction.
  const int zone_at = journal.IndexOf("Zone trigger-stay Ball");
  ASSERT_GE(zone_at, 0);
  EXPECT_EQ(journal.lines.size(), static_cast<size_t>(zone_at) + 1);
  EXPECT_EQ(doomed, nullptr);
  EXPECT_EQ(StepLines(), Lines{});
  EXPECT_EQ(StepLines(), Lines{});
}

TEST(ChildVolumeContacts, ReachTheBodysObjectAndTheTriggersOwnObject) {
  Journal journal;
  PhysicsHarness h;
  GameObject& robot = h.Object("Robot", Vec3(0, 5, 0));
  h.Body(robot, 80.0f, false, true);
  robot.AddComponent<ContactLog>(journal);
  GameObject& torso = h.Box("Torso", Vec3(0, 5, 0), Vec3(1), 0, false, &robot.GetTransform());
  torso.AddComponent<ContactLog>(journal);
  GameObject& hand = h.Sphere("Hand", Vec3(2, 5, 0), 0.3f, 0, true, &robot.GetTransform());
  hand.AddComponent<ContactLog>(journal);

  GameObject& sign = h.Object("Sign", Vec3(20, 0, 0));
  sign.AddComponent<ContactLog>(journal);
  GameObject& sensor = h.Box("Sensor", Vec3(20, 0, 0), Vec3(2), 0, true, &sign.GetTransform());
  sensor.AddComponent<ContactLog>(journal);

  GameObject& crate = h.Box("Crate", Vec3(2, 5, 4), Vec3(1), 0);
  h.Body(crate, 10.0f, false);
  crate.AddComponent<ContactLog>(journal);
  h.Step();
  EXPECT_EQ(hand.GetComponent<Collider>()->AttachedRigidBody(), robot.GetComponent<RigidBody>());
  EXPECT_EQ(sensor.GetComponent<Collider>()->AttachedRigidBody(), nullptr);

  // The crate meets the hand trigger: the robot and the hand's own object both hear it.
  crate.GetTransform().SetPosition(Vec3(2, 5, 0.5f));
  journal.lines.clear();
  h.Step();
  EXPECT_EQ(journal.lines.size(), 3u);
  EXPECT_TRUE(journal.Has("Robot trigger-enter Crate"));
  EXPECT_TRUE(journal.Has("Hand trigger-enter Crate"));
  EXPECT_TRUE(journal.Has("Crate trigger-enter Hand"));
  EXPECT_LT(journal.IndexOf("Robot trigger-enter Crate"), journal.IndexOf("Hand trigger-enter Crate"));

  // The crate against the torso: a collision, heard by the body's object only.
  crate.GetTransform().SetPosition(Vec3(0, 5, 0.95f));
  journal.lines.clear();
  h.Step();
  EXPECT_TRUE(journal.Has("Robot collision-enter Crate"));
  EXPECT_TRUE(journal.Has("Crate collision-enter Torso"));
  EXPECT_FALSE(journal.Has("Torso collision-enter Crate"));
  const Collision& seen_by_crate = crate.GetComponent<ContactLog>()->last;
  EXPECT_EQ(seen_by_crate.collider, torso.GetComponent<BoxCollider>());
  EXPECT_EQ(seen_by_crate.game_object, &robot);
  EXPECT_EQ(seen_by_crate.rigidbody, robot.GetComponent<RigidBody>());

  // The crate in the sign's sensor: the sensor's own object hears it, not its parent.
  crate.GetTransform().SetPosition(Vec3(20, 0, 0));
  journal.lines.clear();
  h.Step();
  EXPECT_TRUE(journal.Has("Sensor trigger-enter Crate"));
  EXPECT_FALSE(journal.Has("Sign trigger-enter Crate"));
}

TEST(ChildVolumeContacts, ACarriedSensorFindsASleepingBody) {
  Journal journal;
  PhysicsHarness h;
  GameObject& npc = h.Object("Npc", Vec3(10, 0, 0));
  GameObject& sensor = h.Sphere("Sensor", Vec3(10, 0, 0), 1.0f, 0, true, &npc.GetTransform());
  sensor.AddComponent<ContactLog>(journal);
  RigidBody& crate = h.Body(h.Box("Crate", Vec3(0, 0, 0), Vec3(1)), 10.0f, false);
  h.Step();
  crate.Sleep();
  h.Step();
  for (int i = 0; i < 10; ++i) {
    npc.GetTransform().SetPosition(Vec3(10.0f - static_cast<float>(i + 1), 0, 0));
    h.Step();
  }
  EXPECT_TRUE(crate.IsSleeping());
  EXPECT_TRUE(journal.Has("Sensor trigger-enter Crate"));
}

TEST(CollisionContacts, ABallLandingHearsTheGroundWithPointsNormalAndImpulse) {
  Journal journal;
  PhysicsHarness h;
  GameObject& ground = h.Ground();
  ground.SetTag("Env");
  ground.AddComponent<ContactLog>(journal);
  GameObject& ball = h.Sphere("Ball", Vec3(0, 2, 0), 0.5f);
  h.Body(ball, 2.0f);
  auto& log = ball.AddComponent<ContactLog>(journal);

  for (int i = 0; i < 100 && !journal.Has("Ball collision-enter Ground"); ++i) h.Step();
  ASSERT_TRUE(journal.Has("Ball collision-enter Ground"));
  EXPECT_TRUE(journal.Has("Ground collision-enter Ball"));
  const Collision& c = log.last;
  EXPECT_TRUE(c.CompareTag("Env"));
  EXPECT_EQ(c.rigidbody, nullptr);
  ASSERT_FALSE(c.contacts.empty());
  EXPECT_NEAR(c.contacts[0].normal.y, 1.0f, 0.01f);  // away from the ground, towards the ball
  EXPECT_NEAR(c.contacts[0].point.y, 0.0f, 0.05f);
  EXPECT_EQ(c.contacts[0].this_collider, ball.GetComponent<Collider>());
  EXPECT_GT(c.relative_velocity.y, 3.0f);  // the ground "rises" at the falling ball
  EXPECT_GT(c.impulse.y, 0.0f);

  journal.lines.clear();
  h.Step(3);
  EXPECT_EQ(journal.Count("Ball collision-stay Ground"), 3);
  EXPECT_LT(ground.GetComponent<ContactLog>()->last.contacts.at(0).normal.y, -0.99f);

  ball.GetTransform().SetPosition(Vec3(0, 10, 0));
  journal.lines.clear();
  h.Step();
  EXPECT_EQ(journal.lines.size(), 2u);
  EXPECT_TRUE(journal.Has("Ball collision-exit Ground"));
  EXPECT_TRUE(journal.Has("Ground collision-exit Ball"));
  EXPECT_TRUE(log.last.contacts.empty());
}

TEST(CollisionContacts, ASleepingBodyStaysInContactWithoutStayCallbacks) {
  Journal journal;
  PhysicsHarness h;
  h.Ground();
  GameObject& box = h.Box("Box", Vec3(0, 0.5f, 0), Vec3(1));
  RigidBody& body = h.Body(box, 1.0f);
  box.AddComponent<ContactLog>(journal);
  h.Step(5);
  body.Sleep();
  h.Step();
  journal.lines.clear();
  h.Step(5);
  EXPECT_TRUE(body.IsSleeping());
  EXPECT_EQ(journal.lines, std::vector<std::string>{});
  body.WakeUp();
  h.Step();
  EXPECT_EQ(journal.lines, std::vector<std::string>{"Box collision-stay Ground"});
}

TEST(CollisionContacts, AListenerAddedDuringAContactHearsItsStays) {
  Journal journal;
  PhysicsHarness h;
  h.Ground();
  GameObject& box = h.Box("Box", Vec3(0, 0.5f, 0), Vec3(1));
  h.Body(box, 1.0f);
  h.Step(3);
  auto& log = box.AddComponent<ContactLog>(journal);
  h.Step();
  EXPECT_EQ(journal.lines, std::vector<std::string>{"Box collision-stay Ground"});
  EXPECT_FALSE(log.last.contacts.empty());
}

TEST(CollisionContacts, ADestroyedVolumeEndsSilentlyAndItsAddressCanBeReused) {
  Journal journal;
  PhysicsHarness h;
  h.Ground().AddComponent<ContactLog>(journal);
  for (int round = 0; round < 3; ++round) {
    GameObject& box = h.Box("Box" + std::to_string(round), Vec3(0, 0.5f, 0), Vec3(1));
    h.Body(box, 1.0f);
    h.Step(2);
    EXPECT_TRUE(journal.Has("Ground collision-enter Box" + std::to_string(round)));
    h.world.engine.Destroy(box);
    h.Step(2);
  }
  EXPECT_EQ(journal.Count("Ground collision-exit Box0"), 0);
}

}  // namespace
}  // namespace mc::test

namespace mc::test {
namespace {

// Layers set to ignore each other neither collide nor trigger; other pairs of the same objects still do.
TEST(LayerContacts, IgnoredLayerPairsNeitherCollideNorTrigger) {
  constexpr int kSensors = 12, kBodies = 13;
  Journal journal;
  PhysicsHarness h;
  h.physics.IgnoreLayerCollision(kSensors, kSensors);
  h.physics.IgnoreLayerCollision(kBodies, 0);
  EXPECT_TRUE(h.physics.GetIgnoreLayerCollision(0, kBodies));
  EXPECT_FALSE(h.physics.GetIgnoreLayerCollision(kSensors, kBodies));
  h.Ground();
  GameObject& a = h.Sphere("SensorA", Vec3(0, 5, 0), 2.0f, kSensors, true);
  h.Body(a, 1.0f, false, true);
  GameObject& b = h.Sphere("SensorB", Vec3(1, 5, 0), 2.0f, kSensors, true);
  h.Body(b, 1.0f, false, true);
  b.AddComponent<ContactLog>(journal);
  GameObject& ball = h.Sphere("Ball", Vec3(0.5f, 5, 0), 0.5f, kBodies);
  RigidBody& ball_body = h.Body(ball, 1.0f);
  h.Step(60);
  EXPECT_FALSE(journal.Has("SensorB trigger-enter SensorA")) << "sensor layer ignores itself";
  EXPECT_TRUE(journal.Has("SensorB trigger-enter Ball")) << "sensors still meet other layers";
  EXPECT_LT(ball.GetTransform().Position().y, -1.0f) << "the ball fell through the ignored ground layer";
  EXPECT_LT(ball_body.Velocity().y, -1.0f);
}

// The layer filter keeps a copy of each volume's layer: a body or a trigger moved to another layer after it
// was placed meets what its new layer meets from then on.
TEST(LayerContacts, LayerChangesAfterPlacementReachThePairFilter) {
  constexpr int kSensors = 12, kHidden = 14;
  Journal journal;
  PhysicsHarness h;
  h.physics.IgnoreLayerCollision(kSensors, kHidden);
  h.physics.IgnoreLayerCollision(kHidden, 0);
  GameObject& sensor = h.Sphere("Sensor", Vec3(0, 5, 0), 2.0f, kSensors, true);
  sensor.AddComponent<ContactLog>(journal);
  GameObject& ball = h.Sphere("Ball", Vec3(10, 5, 0), 0.5f, kHidden);
  h.Body(ball, 1.0f, false, true);
  auto pass_through = [&] {
    h.Step(3);
    ball.GetTransform().SetPosition({0, 5, 0});
    h.Step(3);
    ball.GetTransform().SetPosition({10, 5, 0});
    h.Step(3);
  };
  pass_through();
  EXPECT_EQ(journal.Count("Sensor trigger-enter Ball"), 0) << "hidden balls pass the sensors unseen";
  ball.SetLayer(0);
  pass_through();
  EXPECT_EQ(journal.Count("Sensor trigger-enter Ball"), 1) << "the ball's new layer meets the sensors";
  sensor.SetLayer(kHidden);
  pass_through();
  EXPECT_EQ(journal.Count("Sensor trigger-enter Ball"), 1) << "the sensor's new layer ignores the ball's";
  ball.SetLayer(kSensors);
  pass_through();
  EXPECT_EQ(journal.Count("Sensor trigger-enter Ball"), 1) << "and the sensors' old layer too";
  sensor.SetLayer(kSensors);
  ball.SetLayer(0);
  pass_through();
  EXPECT_EQ(journal.Count("Sensor trigger-enter Ball"), 2);
}

}  // namespace
}  // namespace mc::test
