// AnimationEventReciever: the web's box volume comes on one second after the object appears.
#include "character/AnimationEventReciever.h"

#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/HeadlessWorld.h"

namespace mc {
namespace {

// The receiver sits on Grip, whose own collider is a sphere, while the box belongs to its parent
// Web. The search therefore has to pass over the sphere and climb to the parent to find a box.
TEST(AnimationEventRecieverTest, ItEnablesTheNearestBoxVolumeOneSecondAfterItAppears) {
  test::HeadlessWorld world(0.1f);
  GameObject& web = world.Create("Web");
  BoxCollider& box = web.AddComponent<BoxCollider>();
  box.SetEnabled(false);
  GameObject& grip = world.engine.CreateObject("Grip", &web.GetTransform());
  SphereCollider& sphere = grip.AddComponent<SphereCollider>(0.5f);
  sphere.SetEnabled(false);
  grip.SetActive(false);
  grip.AddComponent<AnimationEventReciever>();
  grip.SetActive(true);

  // Nine frames of 0.1 s stop one frame short of the second, and the next 0.2 s bring the total to
  // 1.1 s. Checking on both sides avoids depending on the exact frame in which the delay runs out.
  world.StepSeconds(0.9);
  EXPECT_FALSE(box.Enabled());
  world.StepSeconds(0.2);
  EXPECT_TRUE(box.Enabled());
  EXPECT_FALSE(sphere.Enabled()) << "only box volumes";
  EXPECT_EQ(world.log.Count("Enable web Collider....."), 1);
}

TEST(AnimationEventRecieverTest, ItsOwnBoxComesBeforeAParentsBox) {
  test::HeadlessWorld world(0.25f);
  GameObject& parent = world.Create("Arm");
  BoxCollider& parent_box = parent.AddComponent<BoxCollider>();
  parent_box.SetEnabled(false);
  GameObject& web = world.engine.CreateObject("Web", &parent.GetTransform());
  BoxCollider& own_box = web.AddComponent<BoxCollider>();
  own_box.SetEnabled(false);
  web.AddComponent<AnimationEventReciever>();
  // Five frames of 0.25 s end one frame past the second. Both boxes started disabled, so the
  // parent's box staying off shows that the search stops at the first box it finds.
  world.StepSeconds(1.25);
  EXPECT_TRUE(own_box.Enabled());
  EXPECT_FALSE(parent_box.Enabled());
}

}  // namespace
}  // namespace mc
