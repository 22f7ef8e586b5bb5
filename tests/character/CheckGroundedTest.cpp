// CheckGrounded: the ground ray and snap, and how list order decides who sees the flag in a step.
#include "character/CheckGrounded.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/character/LocomotionRig.h"

namespace mc::test {
namespace {

// Writes what the controller's isGrounded read when its turn came, one entry per physics step.
class GroundProbe : public CharacterAbility {
 public:
  explicit GroundProbe(std::vector<bool>* seen) : seen_(seen) {}
  void FixedUpdateSteps() override {
    if (RobotController* c = Controller()) seen_->push_back(c->isGrounded);
  }
  void OnDead() override {}

 private:
  std::vector<bool>* seen_;
};

TEST(LocomotionGroundCheck, AFlagSetInAStepReachesLaterAbilitiesAtOnceAndEarlierOnesNextStep) {
  std::vector<bool> before, after;
  LocomotionRig rig;
  rig.Ground();
  rig.Robot();
  auto& early = rig.robot->AddComponent<GroundProbe>(&before);
  auto& late = rig.robot->AddComponent<GroundProbe>(&after);
  rig.controller->allAbilities = {RefOf(early), RefOf(*rig.grounded), RefOf(late)};
  rig.Step(2);

  EXPECT_EQ(before, (std::vector<bool>{false, true}));
  EXPECT_EQ(after, (std::vector<bool>{true, true}));
}

TEST(LocomotionGroundCheck, SnapsTheFeetOntoGroundWithinReachAndLetsGoBeyondIt) {
  LocomotionRig rig;
  rig.Ground();
  rig.Robot({0.0f, 0.15f, 0.0f});  // within the 0.2 m the ray reaches below the feet
  rig.Step();
  EXPECT_TRUE(rig.controller->isGrounded);
  EXPECT_TRUE(rig.grounded->isGrounded);
  EXPECT_NEAR(rig.Feet().y, 0.0f, 0.01f);
  EXPECT_EQ(rig.controller->groundNormal, axis::Up);
  rig.Step();
  EXPECT_TRUE(rig.animator->GetBool("isGrounded"));

  rig.robot->GetTransform().SetPosition({0.0f, 0.5f, 0.0f});
  rig.Step();
  EXPECT_FALSE(rig.controller->isGrounded);
  EXPECT_GT(rig.Feet().y, 0.4f);
}

TEST(LocomotionGroundCheck, OnlyTheMaskedLayersCountAsGround) {
  for (const bool in_mask : {true, false}) {
    LocomotionRig rig;
    rig.Ground().SetLayer(3);
    rig.Robot();
    rig.grounded->groundedLayerMask = in_mask ? 1u << 3 : ~(1u << 3);
    rig.Step(5);
    EXPECT_EQ(rig.controller->isGrounded, in_mask);
  }
}

}  // namespace
}  // namespace mc::test
