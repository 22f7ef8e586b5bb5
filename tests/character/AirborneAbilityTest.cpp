// AirborneAbility: doubled gravity in the air, and when a fall turns into a glide.
#include "character/AirborneAbility.h"

#include <optional>

#include <gtest/gtest.h>

#include "tests/character/LocomotionRig.h"

namespace mc::test {
namespace {

enum class Below { Nothing, Trigger, Solid };

struct FallCase {
  const char* name;
  float start_height;  // feet above the ground, at rest
  Below below;
  float slab_top;  // a wide slab under the robot: its top height (3 m thick)
  bool glides;
};

class LocomotionAirborneFall : public ::testing::TestWithParam<FallCase> {};

TEST_P(LocomotionAirborneFall, GlidesOnlyFastAndWithRoomBelow) {
  const FallCase& f = GetParam();
  LocomotionRig rig;
  rig.Ground();
  if (f.below != Below::Nothing)
    rig.Box("Slab", {0.0f, f.slab_top - 1.5f, 0.0f}, {50.0f, 3.0f, 50.0f}, "Env", f.below == Below::Trigger);
  rig.Robot({0.0f, f.start_height, 0.0f});

  std::optional<int> glide_step;
  std::vector<float> vy;
  bool landed = false;
  for (int i = 0; i < 200 && !landed; ++i) {
    rig.Step();
    vy.push_back(rig.Velocity().y);
    if (!glide_step && rig.controller->isGliding) glide_step = i;
    landed = rig.controller->isGrounded;
  }
  ASSERT_TRUE(landed);
  EXPECT_EQ(glide_step.has_value(), f.glides);
  EXPECT_FALSE(rig.controller->isGliding);  // landing ends a glide
  EXPECT_FALSE(rig.airborne->isGliding);
  EXPECT_EQ(rig.animator->GetBool("isGliding"), false);

  // Falling: twice world gravity; gliding: 1.25 times.
  const float step = 0.02f;
  EXPECT_NEAR((vy[10] - vy[5]) / (5 * step), -2.0f * LocomotionRig::kGravity, 0.2f);
  if (glide_step) {
    const int g = *glide_step;
    EXPECT_LT(vy[static_cast<size_t>(g)], -10.0f);
    EXPECT_GT(vy[static_cast<size_t>(g) - 2], -10.5f);  // started as soon as the fall passed 10 m/s
    EXPECT_NEAR((vy[static_cast<size_t>(g) + 11] - vy[static_cast<size_t>(g) + 1]) / (10 * step),
                -1.25f * LocomotionRig::kGravity, 0.2f);
  }
  if (f.below == Below::Trigger) {
    EXPECT_LT(rig.Feet().y, f.slab_top - 3.0f);  // fell through the trigger
  }
}

// The fall reaches 10 m/s about 2.5 m below the start (at 2 g).
INSTANTIATE_TEST_SUITE_P(
    Locomotion, LocomotionAirborneFall,
    ::testing::Values(FallCase{"ThreeMetreLedge", 3.0f, Below::Nothing, 0.0f, false},
                      FallCase{"HighRoof", 40.0f, Below::Nothing, 0.0f, true},
                      FallCase{"TriggerWithinFiveMetres", 40.0f, Below::Trigger, 36.0f, true},
                      FallCase{"SolidRoofWithinFiveMetres", 40.0f, Below::Solid, 34.0f, false},
                      FallCase{"SolidRoofReachedWhileGliding", 60.0f, Below::Solid, 50.0f, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LocomotionAirborne, TheGroundRayIsShortWhileRisingAndNormalWhileFalling) {
  LocomotionRig rig;
  rig.Ground();
  rig.Robot({0.0f, 20.0f, 0.0f});
  rig.Step();
  rig.body->SetVerticalVelocity(5.0f);
  rig.Step();
  EXPECT_FLOAT_EQ(rig.controller->groundCheckDistance, AirborneAbility::kRisingGroundCheckDistance);
  rig.Step(30);
  ASSERT_LT(rig.Velocity().y, 0.0f);
  EXPECT_FLOAT_EQ(rig.controller->groundCheckDistance, RobotController::kDefaultGroundCheckDistance);
}

}  // namespace
}  // namespace mc::test
