// CameraFollow: the centre of the players, the first-frame snap, damping and the horizontal bounds.
#include "character/CameraFollow.h"

#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/runtime/Engine.h"
#include "tests/support/HeadlessWorld.h"

namespace mc {
namespace {

// Two tagged players and a follow camera in a world of 0.1 s frames. The players at (0, 0, 0) and
// (4, 2, 0) have their centre at (2, 1, 0), which the expected positions below build on.
struct FollowRig {
  FollowRig() {
    a = &Player("A", Vec3(0.0f, 0.0f, 0.0f));
    b = &Player("B", Vec3(4.0f, 2.0f, 0.0f));
    follow = &world.Create("FollowCam").AddComponent<CameraFollow>();
  }
  GameObject& Player(const std::string& name, const Vec3& at) {
    GameObject& o = world.Create(name);
    o.SetTag("Player");
    o.GetTransform().SetPosition(at);
    return o;
  }
  Vec3 Position() const { return follow->GetTransform().Position(); }
  test::HeadlessWorld world{0.1f};
  GameObject* a = nullptr;
  GameObject* b = nullptr;
  CameraFollow* follow = nullptr;
};

TEST(CameraFollowTest, SnapsToThePlayersCentreThenFollowsWithPerAxisDamping) {
  FollowRig rig;
  rig.world.Step();
  // The centre is (2, 1, 0), so the camera sits 2 below it and 10 behind it. The tilt is compared
  // through DeltaAngle because an Euler angle of -6 may also read as 354.
  EXPECT_NEAR(Distance(rig.Position(), Vec3(2.0f, -1.0f, -10.0f)), 0.0f, 1e-5f);
  EXPECT_NEAR(DeltaAngle(0.0f, rig.follow->GetTransform().EulerAngles().x), -6.0f, 1e-3f);

  rig.b->GetTransform().SetPosition(Vec3(4.0f, 6.0f, 4.0f));  // centre moves by (0, 2, 2)
  rig.world.Step();
  // One 0.1 s frame: y closes 20 % of its gap (DampY 2), z 30 % (DampZ 3).
  EXPECT_NEAR(rig.Position().x, 2.0f, 1e-5f);
  // The goal has moved to y = 1 and z = -8, so one frame ends at y = -0.6 and z = -9.4. A second
  // snap would have closed the whole gap.
  EXPECT_NEAR(rig.Position().y, -1.0f + 2.0f * 0.2f, 1e-4f);
  EXPECT_NEAR(rig.Position().z, -10.0f + 2.0f * 0.3f, 1e-4f);
}

TEST(CameraFollowTest, HorizontalPositionStaysBetweenTheBounds) {
  struct Case {
    const char* name;
    float maxRight, minLeft;
    bool area;
    float expected_x;
  };
  // Unbounded, x is the players' centre, 2. In the area case the result of 0.75 lies below
  // MaxRight's 1.5, so the limit must come from the box.
  const Case cases[] = {
      {"free", 1.0e6f, -1.0e6f, false, 2.0f},
      {"max right", 1.0f, -1.0e6f, false, 1.0f},
      {"min left", 1.0e6f, 3.0f, false, 3.0f},
      {"area box wins over max right", 1.5f, -1.0e6f, true, 0.75f},
  };
  for (const Case& c : cases) {
    // A new rig for each case makes the single step below a first frame, which snaps. The bounded
    // x can then be compared directly, without damping in the way.
    FollowRig rig;
    rig.follow->MaxRight = c.maxRight;
    rig.follow->MinLeft = c.minLeft;
    if (c.area) {
      GameObject& area = rig.world.Create("Area");
      area.GetTransform().SetPosition(Vec3(0.25f, 0.0f, 0.0f));
      auto& box = area.AddComponent<BoxCollider>(Vec3(2.0f));
      box.SetCenter(Vec3(0.25f, 0.0f, 0.0f));
      rig.follow->AreaCollider = RefOf(box);
      rig.follow->AreaColliderViewOffset = 0.25f;
    }
    rig.world.Step();
    EXPECT_NEAR(rig.Position().x, c.expected_x, 1e-5f) << c.name;
  }
}

TEST(CameraFollowTest, StaysPutWithoutPlayers) {
  test::HeadlessWorld world;
  GameObject& o = world.Create("FollowCam");
  // A position away from the origin would expose a camera that treated "no players" as a centre of
  // zero. Three steps cover the first frame and the ones after it.
  o.GetTransform().SetPosition(Vec3(7.0f, 8.0f, 9.0f));
  o.AddComponent<CameraFollow>();
  world.Step(3);
  EXPECT_EQ(o.GetTransform().Position(), Vec3(7.0f, 8.0f, 9.0f));
}

}  // namespace
}  // namespace mc
