// CameraHandler: start-up angles and frame rate, and the spherical follow of the robot.
#include "character/CameraHandler.h"

#include <gtest/gtest.h>

#include "platform/runtime/Engine.h"
#include "tests/support/HeadlessWorld.h"

namespace mc {
namespace {

// Root, holder and pivot form a parent chain, with the robot outside it. The handler is on the
// holder, yet the tests watch the root move. Target and pivot are assigned after the component is
// added but before the first step, so the pivot's angle can only be read once the world runs.
struct HandlerRig {
  HandlerRig() {
    GameObject& root_object = world.Create("CameraRig");
    root = &root_object.GetTransform();
    root->SetPosition(Vec3(10.0f, 0.0f, 0.0f));
    GameObject& holder = world.engine.CreateObject("Handler", root);
    holder.GetTransform().SetRotation(Euler(0.0f, 30.0f, 0.0f));
    GameObject& pivot_object = world.engine.CreateObject("Pivot", &holder.GetTransform());
    pivot_object.GetTransform().SetLocalRotation(Euler(-15.0f, 0.0f, 0.0f));
    GameObject& robot_object = world.Create("Robot");
    robot_object.GetTransform().SetPosition(Vec3(0.0f, 0.0f, 10.0f));
    handler = &holder.AddComponent<CameraHandler>();
    handler->target = Ref<Transform>(&robot_object.GetTransform(), robot_object.Life());
    handler->pivot = Ref<Transform>(&pivot_object.GetTransform(), pivot_object.Life());
  }
  test::HeadlessWorld world{0.1f};
  Transform* root = nullptr;
  CameraHandler* handler = nullptr;
};

TEST(CameraHandlerTest, StartReadsTheAnglesAndAsksFor60Frames) {
  HandlerRig rig;
  rig.world.Step();
  EXPECT_NEAR(rig.handler->tiltAngle, -15.0f, 1e-3f);
  EXPECT_NEAR(rig.handler->lookAngle, 30.0f, 1e-3f);
  EXPECT_EQ(rig.world.engine.Device().TargetFrameRate(), 60);
}

TEST(CameraHandlerTest, RootSwingsTowardTheRobotOnASphereFasterWhileAiming) {
  for (bool aiming : {false, true}) {
    HandlerRig rig;
    rig.handler->isAiming = aiming;
    rig.world.Step();
    // Both points are 10 m from the origin, a quarter turn apart; one 0.1 s frame covers speed x 0.1 of it.
    const float fraction = (aiming ? 25.0f : 9.0f) * 0.1f;
    // Without aiming the fraction is 9 x 0.1 = 0.9, which gives 81 degrees. Aiming gives 25 x 0.1
    // = 2.5, capped at 1, so the root arrives at the full 90 degrees and does not overshoot.
    const float expected_angle = 90.0f * std::min(fraction, 1.0f);
    const Vec3 p = rig.root->Position();
    // The length tells an arc from a straight line: a linear blend at 0.9 would reach (1, 0, 9),
    // only about 9.06 m from the origin.
    EXPECT_NEAR(Length(p), 10.0f, 1e-3f) << aiming;
    EXPECT_NEAR(Angle(Vec3(1.0f, 0.0f, 0.0f), p), expected_angle, 0.05f) << aiming;
  }
}

}  // namespace
}  // namespace mc
