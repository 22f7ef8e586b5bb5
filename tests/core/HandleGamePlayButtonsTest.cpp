// HandleGamePlayButtons: which buttons each state of the robot shows, and the rope button's aim test.
#include "core/HandleGamePlayButtons.h"

#include <string>

#include <gtest/gtest.h>

#include "character/RobotController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "tests/support/HeadlessWorld.h"

namespace mc {
namespace {

// The fixture wires a robot's HandleGamePlayButtons to its RobotController, a camera and four
// button objects. A test sets the controller's flags or puts tagged boxes in front of the camera,
// steps the world, and reads which buttons are active. The ability and fly buttons follow the
// flags alone. The rope button also needs the camera's ray to meet a solid box with an accepted
// tag on the rope layer and within reach.
constexpr int kRopeLayer = 9;
constexpr int kOtherLayer = 10;

// The camera at the origin looks along +Z; targets stand 20 m ahead.
class HandleGamePlayButtonsTest : public ::testing::Test {
 protected:
  HandleGamePlayButtonsTest() {
    // The rope button's test casts a ray, so the physics system is added before a test creates its
    // target colliders.
    world.engine.AddSystem<PhysicsWorld>(world.engine);
    GameObject& robot = world.Create("Robot");
    // Kept inactive while the references are filled in, so the components do not run half wired.
    // It is activated once the list is complete.
    robot.SetActive(false);
    controller = &robot.AddComponent<RobotController>();
    buttons = &robot.AddComponent<HandleGamePlayButtons>();
    for (GameObject* b : {&ability1, &ability2}) buttons->abilitiesButtons.push_back(b->GetRef());
    buttons->flyingButton.push_back(flying.GetRef());
    buttons->ropeButton = rope.GetRef();
    buttons->camera = Ref<Transform>(&camera.GetTransform(), camera.Life());
    // A mask with the single bit 9 set, so a box on layer 10 is outside it.
    buttons->ropeLayerMask = 1u << kRopeLayer;
    robot.SetActive(true);
    // The starting state for tests that leave the flags alone: standing on the ground, where the
    // rope button depends on the target only.
    controller->isGrounded = true;
  }

  // Places the box on the camera's axis, so the ray meets it unless something nearer stops it. The
  // defaults give a solid box on the rope layer, and each test changes just what it is about.
  GameObject& Target(const std::string& tag, float z = 20.0f, int layer = kRopeLayer, bool trigger = false) {
    GameObject& o = world.Create(tag + " target");
    o.SetTag(tag);
    o.SetLayer(layer);
    o.GetTransform().SetPosition({0.0f, 0.0f, z});
    o.AddComponent<BoxCollider>(Vec3(4.0f)).SetTrigger(trigger);
    return o;
  }

  // Must stay the first member: the initialisers of the objects below create them in this world,
  // and members are initialised in the order of declaration.
  test::HeadlessWorld world;
  GameObject& camera = world.Create("Camera");
  GameObject& ability1 = world.Create("SmashButton");
  GameObject& ability2 = world.Create("KickButton");
  GameObject& flying = world.Create("FlyButton");
  GameObject& rope = world.Create("RopeButton");
  RobotController* controller = nullptr;
  HandleGamePlayButtons* buttons = nullptr;
};

TEST_F(HandleGamePlayButtonsTest, TheButtonsFollowTheRobotsFlags) {
  // A valid target stays ahead through all the cases, so a change in the rope button comes from
  // the flags.
  Target("Buildings");
  struct Case {
    const char* state;
    bool grounded, flying, custom, tornado, on_rope;
    bool abilities, fly_button, rope_button;
  };
  // Abilities need the ground and none of the other flags. Flying wins over being grounded, as
  // "flying low" shows: the fly button is up and the abilities are not. The rope button stays in
  // the air and on a rope, but goes while flying, in an action or in a tornado.
  const Case cases[] = {
      {"standing", true, false, false, false, false, true, false, true},
      {"airborne", false, false, false, false, false, false, false, true},
      {"on a rope", true, false, false, false, true, false, false, true},
      {"flying", false, true, false, false, false, false, true, false},
      {"flying low", true, true, false, false, false, false, true, false},
      {"in an action", true, false, true, false, false, false, false, false},
      {"in a tornado", true, false, false, true, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    controller->isGrounded = c.grounded;
    controller->isFlying = c.flying;
    controller->customAction = c.custom;
    controller->isTornadoActive = c.tornado;
    controller->isRopeActive = c.on_rope;
    world.Step();
    EXPECT_EQ(ability1.ActiveSelf(), c.abilities);
    EXPECT_EQ(ability2.ActiveSelf(), c.abilities);
    EXPECT_EQ(flying.ActiveSelf(), c.fly_button);
    EXPECT_EQ(rope.ActiveSelf(), c.rope_button);
  }
}

TEST_F(HandleGamePlayButtonsTest, TheRopeButtonShowsOnlyForTheTaggedTargets) {
  struct Case {
    const char* tag;
    bool shown;
  };
  const Case cases[] = {{"Buildings", true}, {"TrafficCar", true}, {"Police", true}, {"Enemy", true},
                        {"NPC", true},       {"Ground", false},    {"Untagged", false}, {"Player", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    GameObject& target = Target(c.tag);
    world.Step();
    EXPECT_EQ(rope.ActiveSelf(), c.shown);
    // Every case uses the same spot, so the old box has to go at once or it could answer the ray
    // for the next tag.
    world.engine.DestroyImmediate(target);
  }
  world.Step();
  EXPECT_FALSE(rope.ActiveSelf()) << "nothing ahead";
}

TEST_F(HandleGamePlayButtonsTest, TheRopeRayIgnoresTriggersOtherLayersAndWhatIsTooFar) {
  // A building behind a trigger volume is still seen.
  Target("Untagged", 10.0f, kRopeLayer, true);
  GameObject& building = Target("Buildings", 20.0f);
  world.Step();
  EXPECT_TRUE(rope.ActiveSelf());
  // With the solid building gone, the untagged trigger is the one box left ahead, and the boxes
  // added next are tested without a valid target.
  world.engine.DestroyImmediate(building);

  // A trigger tagged as a building is not a target, nor is a building outside the mask.
  Target("Buildings", 30.0f, kRopeLayer, true);
  Target("Buildings", 40.0f, kOtherLayer);
  world.Step();
  EXPECT_FALSE(rope.ActiveSelf());

  // Beyond the ray's reach.
  Target("Buildings", HandleGamePlayButtons::kDefaultRopeDistance + 10.0f);
  world.Step();
  EXPECT_FALSE(rope.ActiveSelf());
  // The only thing changed is the reach. The same building that was 10 m past the default is now
  // found, so distance was what hid it.
  buttons->maxDisance = 400.0f;
  world.Step();
  EXPECT_TRUE(rope.ActiveSelf());
}

}  // namespace
}  // namespace mc
