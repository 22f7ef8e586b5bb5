// GameManager energy on the gameplay scene: spending down to empty, the drained buttons, and refills.
#include "core/GameManager.h"

#include <gtest/gtest.h>

#include "platform/input/TouchButton.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "tests/content/GameplayWorld.h"

namespace mc {
namespace {

// Whether every energy control is usable (true), drained (false), or mixed (checked as a failure).
void ExpectEnergyControls(GameManager& gm, bool usable) {
  const Vec4 colour = usable ? Vec4(1.0f) : Vec4(1.0f, 0.0f, 0.0f, 1.0f);
  for (Button* button : {gm.GroundSmashButton.Get(), gm.EnergyLightningButton.Get()}) {
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Interactable(), usable) << button->Owner().Name();
    EXPECT_EQ(button->Owner().GetComponent<Image>()->Color(), colour) << button->Owner().Name();
  }
  EXPECT_EQ(gm.JumpButtonSprite->RaycastTarget(), usable);
  EXPECT_EQ(gm.JumpButtonSprite->Color(), colour);
  EXPECT_EQ(gm.JumpButton->Enabled(), usable);
}

TEST(GameManagerEnergyTest, ASpendLargerThanWhatIsLeftEmptiesEnergyAndDrainsTheButtonsUntilARefill) {
  test::GameplayWorld game;
  GameManager& gm = game.Start();
  gm.ConsumeEnergy(970);
  EXPECT_EQ(gm.Energy, 30);
  EXPECT_NEAR(gm.EnergyFiller->FillAmount(), 0.03f, 1e-5f);
  ExpectEnergyControls(gm, true);

  gm.ConsumeEnergy(50);
  EXPECT_EQ(gm.Energy, 0);
  EXPECT_EQ(gm.EnergyFiller->FillAmount(), 0.0f);
  ExpectEnergyControls(gm, false);

  // Nothing left: a further spend is refused, the bar does not move.
  gm.EnergyFiller->SetFillAmount(0.5f);
  gm.ConsumeEnergy(100);
  EXPECT_EQ(gm.Energy, 0);
  EXPECT_EQ(gm.EnergyFiller->FillAmount(), 0.5f);

  gm.EnergyFiller->SetFillAmount(0.0f);
  gm.AddEnergy(1000);
  EXPECT_EQ(gm.Energy, 1000);
  EXPECT_EQ(gm.EnergyFiller->FillAmount(), 1.0f);
  ExpectEnergyControls(gm, true);
  EXPECT_TRUE(game.Shown("EnergyUpTextFlash"));
  EXPECT_TRUE(game.Shown("EnergyShield"));
}

TEST(GameManagerEnergyTest, ARefillStopsAtAThousand) {
  test::GameplayWorld game;
  GameManager& gm = game.Start();
  gm.ConsumeEnergy(600);
  gm.AddEnergy(1000);
  EXPECT_EQ(gm.Energy, 1000);
  gm.AddEnergy(1);
  EXPECT_EQ(gm.Energy, 1000);
}

TEST(GameManagerEnergyTest, TheShieldAndTheFlashShowBrieflyAndHideThemselves) {
  test::GameplayWorld game;
  GameManager& gm = game.Start();
  gm.AddEnergy(100);
  game.world.StepSeconds(2.5);
  EXPECT_FALSE(game.Shown("EnergyUpTextFlash"));
  EXPECT_FALSE(game.Shown("EnergyShield"));
}

}  // namespace
}  // namespace mc
