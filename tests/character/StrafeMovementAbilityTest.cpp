// StrafeMovementAbility: a custom action hands the body from free movement to strafing.
#include "character/StrafeMovementAbility.h"

#include <gtest/gtest.h>

#include "tests/character/LocomotionRig.h"

namespace mc::test {
namespace {

TEST(LocomotionStrafe, ACustomActionFacesTheCameraAndMovesByTheAnimation) {
  LocomotionRig rig;
  rig.Ground();
  rig.Robot();
  rig.CameraYaw(-90.0f);  // looking along -X
  rig.strafe->strafeSpeedMultiplier = 0.5f;
  rig.controller->customAction = true;  // held by an action state
  rig.Stick(0.0f, 1.0f);                // free movement alone would keep facing +Z
  rig.StepSeconds(2.0);

  EXPECT_TRUE(rig.controller->isStrafing);
  EXPECT_TRUE(rig.animator->GetBool("isStrafing"));
  EXPECT_NEAR(rig.animator->GetFloat("forward"), 1.0f, 0.01f);
  EXPECT_GT(Dot(rig.Facing(), -axis::Right), 0.999f);
  // The walk clip's motion along the new heading, at the strafe multiplier.
  const Vec3 v = rig.Velocity();
  EXPECT_NEAR(v.x, -0.5f * LocomotionRig::kWalkSpeed, 0.05f);
  EXPECT_NEAR(v.z, 0.0f, 0.05f);

  rig.controller->customAction = false;
  rig.Step();
  EXPECT_FALSE(rig.controller->isStrafing);
}

}  // namespace
}  // namespace mc::test
