// KickDetector: the kick button shows while something kickable stays in reach; only a car leaving hides it.
#include "combat/KickDetector.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/runtime/Time.h"
#include "tests/support/HeadlessWorld.h"

namespace mc {
namespace {

// A static detector volume at the origin and a hidden kick button. One physics step per frame.
class StrikeVolumeKickDetectorTest : public ::testing::Test {
 protected:
  // The button starts inactive, so when a test later finds it active, the detector must have shown
  // it.
  StrikeVolumeKickDetectorTest() {
    detector_object.SetTag("KickDetector");
    detector_object.AddComponent<BoxCollider>(Vec3(3.0f)).SetTrigger(true);
    detector = &detector_object.AddComponent<KickDetector>();
    button.SetActive(false);
    detector->KickButton = button.GetRef();
    world.Step();
  }
  GameObject& Visitor(const std::string& tag) {
    GameObject& o = world.Create(tag);
    o.SetTag(tag);
    o.AddComponent<BoxCollider>(Vec3(0.5f));
    RigidBody& body = o.AddComponent<RigidBody>();
    // Kinematic and free of gravity, the visitor stays at the origin inside the volume instead of
    // falling out of it between steps.
    body.SetKinematic(true);
    body.SetUseGravity(false);
    return o;
  }
  // 20 units along +Z is far outside the volume, but the exit is noticed only at the next physics
  // step.
  void Away(GameObject& o) { o.GetTransform().SetPosition(Vec3(0.0f, 0.0f, 20.0f)); }

  // Declared first because the members below are built from it in declaration order, before the
  // constructor body runs.
  test::HeadlessWorld world{Time::kFixedStep};
  PhysicsWorld& physics = world.engine.AddSystem<PhysicsWorld>(world.engine);
  GameObject& detector_object = world.Create("KickDetector");
  GameObject& button = world.Create("KickButton");
  KickDetector* detector = nullptr;
};

// All eight tags share one fixture, so each round has to leave the volume empty and the button
// hidden for the next.
TEST_F(StrikeVolumeKickDetectorTest, EachKickableTagShowsTheButtonWhileItStaysAndOthersDoNot) {
  const struct {
    const char* tag;
    bool shows;
  } cases[] = {{"TrafficCar", true}, {"NPC", true},         {"Police", true}, {"DummyCar", true},
               {"Enemy", true},      {"BossEnemy", false},  {"Player", false}, {"Untagged", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    GameObject& visitor = Visitor(c.tag);
    world.Step(2);  // entry, then a stay
    EXPECT_EQ(button.ActiveSelf(), c.shows);
    Away(visitor);
    // Leaving hides the button only for a TrafficCar, so it is hidden by hand here. Otherwise the
    // button shown for Enemy would still be up in the BossEnemy round and fail it.
    detector->DeactivateKickButton();
    world.Step();
  }
}

// The button is still up from the civilian when the car arrives, so the last check rests on the
// car's exit alone.
TEST_F(StrikeVolumeKickDetectorTest, OnlyATrafficCarLeavingHidesTheButton) {
  GameObject& civilian = Visitor("NPC");
  world.Step(2);
  ASSERT_TRUE(button.ActiveSelf());
  Away(civilian);
  world.Step();
  EXPECT_TRUE(button.ActiveSelf()) << "a civilian walking off hid the button";

  GameObject& car = Visitor("TrafficCar");
  world.Step(2);
  Away(car);
  world.Step();
  EXPECT_FALSE(button.ActiveSelf());
}

TEST_F(StrikeVolumeKickDetectorTest, ADetectorWhoseObjectLacksItsTagShowsNothing) {
  // Enemy shows the button in the table above, so the detector's own missing tag is the only thing
  // that can keep it hidden here.
  detector_object.SetTag("Untagged");
  Visitor("Enemy");
  world.Step(3);
  EXPECT_FALSE(button.ActiveSelf());
}

}  // namespace
}  // namespace mc
