// GameManager pause and resume, held input across them, the inventory's time stop, and scene changes.
#include "core/GameManager.h"

#include <gtest/gtest.h>

#include "frontend/SplashScript.h"
#include "platform/audio/AudioListenerComponent.h"
#include "platform/input/TouchButton.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerEvent.h"
#include "tests/content/GameplayWorld.h"

namespace mc {
namespace {

// Gameplay starts in robot form, so this is the listener on the camera in use. Both the camera and
// its component must exist, since neither is checked before being dereferenced.
AudioListenerComponent& RobotListener(GameManager& gm) {
  return *gm.RobotCamera->GetComponent<AudioListenerComponent>();
}

TEST(GameManagerPauseTest, ResumingWithinHalfASecondNeverStopsTime) {
  test::GameplayWorld game;
  GameManager& gm = game.Start();
  gm.Pause();
  EXPECT_TRUE(game.Shown("PauseScreen"));
  EXPECT_FALSE(game.Shown("AllControls"));
  EXPECT_FALSE(RobotListener(gm).Enabled());
  // Checked on every frame, so even a brief stop before the half second is up would be caught.
  for (int frame = 0; frame < 24; ++frame) {  // 0.4 s
    game.world.Step();
    ASSERT_EQ(game.engine().GetTime().TimeScale(), 1.0f) << "frame " << frame;
  }
  gm.Resume();
  // Pausing 0.4 s ago left a time stop due about 0.1 s from here. Waiting a whole second proves
  // that Resume cancelled it; otherwise the game would freeze after the player had returned to it.
  game.world.StepSeconds(1.0);
  EXPECT_EQ(game.engine().GetTime().TimeScale(), 1.0f);
  EXPECT_FALSE(game.Shown("PauseScreen"));
  EXPECT_TRUE(game.Shown("AllControls"));
  EXPECT_TRUE(RobotListener(gm).Enabled());
}

TEST(GameManagerPauseTest, TimeStopsHalfASecondAfterPausingUntilResumed) {
  test::GameplayWorld game;
  GameManager& gm = game.Start();
  gm.Pause();
  // 0.45 s and then 0.55 s in total bracket the half-second delay, leaving room for whole frames.
  game.world.StepSeconds(0.45);
  EXPECT_EQ(game.engine().GetTime().TimeScale(), 1.0f);
  game.world.StepSeconds(0.1);
  EXPECT_EQ(game.engine().GetTime().TimeScale(), 0.0f);
  // Frames go on being stepped while the scale is 0, so this shows that nothing but resuming
  // starts time again.
  game.world.StepSeconds(3.0);
  EXPECT_EQ(game.engine().GetTime().TimeScale(), 0.0f);
  EXPECT_TRUE(game.Shown("PauseScreen"));

  // The resume button of the pause screen.
  ASSERT_TRUE(game.Find("ResumeButton")->GetComponent<Button>()->Click());
  // The click works while time is stopped and restores the scale at once, before another frame is
  // stepped.
  EXPECT_EQ(game.engine().GetTime().TimeScale(), 1.0f);
  EXPECT_FALSE(game.Shown("PauseScreen"));
}

TEST(GameManagerPauseTest, PausingLetsGoOfHeldShootAndSprint) {
  test::GameplayWorld game;
  GameManager& gm = game.Start();
  PointerEventData press;
  // Each button gets its own pointer id, as two fingers would, so that both can be held together.
  press.pointer_id = 1;
  gm.ShootButton->OnPointerDown(press);
  press.pointer_id = 2;
  gm.SprintButton->OnPointerDown(press);
  game.world.Step();
  // These are assertions so that the false readings after pausing mean a release, not a press that
  // never registered.
  ASSERT_TRUE(game.engine().Input().GetButton("Fire1"));
  ASSERT_TRUE(game.engine().Input().GetButton("Sprint"));
  // No pointer-up event is sent, so letting go must come from Pause alone. Otherwise the buttons
  // would still read as held behind the pause screen.
  gm.Pause();
  game.world.Step();
  EXPECT_FALSE(gm.ShootButton->IsHeld());
  EXPECT_FALSE(gm.SprintButton->IsHeld());
  EXPECT_FALSE(game.engine().Input().GetButton("Fire1"));
  EXPECT_FALSE(game.engine().Input().GetButton("Sprint"));
}

// Unlike Pause, which waits half a second, opening and closing take effect within the call, with
// no frame stepped between.
TEST(GameManagerPauseTest, TheInventoryStopsTimeWhileOpen) {
  test::GameplayWorld game;
  GameManager& gm = game.Start();
  gm.OpenInventory();
  EXPECT_EQ(game.engine().GetTime().TimeScale(), 0.0f);
  gm.CloseInventory();
  EXPECT_EQ(game.engine().GetTime().TimeScale(), 1.0f);
}

// One button: the member function it calls and the scene index expected to load. The name becomes
// the test's suffix, so it must be unique and use only characters that GoogleTest accepts.
struct SceneChangeCase {
  const char* name;
  void (GameManager::*method)();
  int index;
};

class GameManagerSceneChangeTest : public testing::TestWithParam<SceneChangeCase> {};

TEST_P(GameManagerSceneChangeTest, GoesThroughTheLoader) {
  const SceneChangeCase c = GetParam();
  test::GameplayWorld game;
  GameManager& gm = game.Start();
  // Leaves the old run at 700, so the 1000 expected after a restart can't be a leftover value.
  gm.PlayerDamage(300);
  ASSERT_FALSE(game.Shown("Loader"));
  (gm.*c.method)();
  EXPECT_TRUE(game.Shown("Loader"));
  EXPECT_EQ(gm.Loader->DefaultSceneIndex, c.index);
  game.world.StepSeconds(8.0);
  // One load is the start of the game and the other is this change; a third would mean the change
  // ran twice.
  ASSERT_EQ(game.loaded.size(), 2u);
  EXPECT_EQ(game.loaded.back(), c.index);
  if (c.index == test::GameplayWorld::kGameplay) {
    // A fresh run: every per-scene value is rebuilt.
    ASSERT_TRUE(GameManager::Instance);
    // Read through Instance because gm refers to the manager of the scene that was just replaced.
    EXPECT_EQ(GameManager::Instance->Health, 1000);
  } else {
    EXPECT_FALSE(GameManager::Instance);
  }
}

INSTANTIATE_TEST_SUITE_P(Buttons, GameManagerSceneChangeTest,
                         testing::Values(SceneChangeCase{"Restart", &GameManager::Restart, 5},
                                         SceneChangeCase{"Home", &GameManager::Home, 3}),
                         [](const testing::TestParamInfo<SceneChangeCase>& info) { return info.param.name; });

TEST(GameManagerPauseTest, RestartFromTheFailedScreenLoadsAgainAlthoughTimeIsStopped) {
  test::GameplayWorld game;
  GameManager& gm = game.Start();
  gm.PlayerDamage(2000);
  game.world.StepSeconds(5.1);
  ASSERT_TRUE(game.Shown("FailedScreen"));
  ASSERT_EQ(game.engine().GetTime().TimeScale(), 0.0f);
  ASSERT_TRUE(game.Find("RestartButton")->GetComponent<Button>()->Click());
  // Time stands still when the button is clicked, so a loader waiting on scaled time with the
  // scale left at 0 would never finish.
  game.world.StepSeconds(8.0);
  EXPECT_EQ(game.loaded.back(), test::GameplayWorld::kGameplay);
  ASSERT_TRUE(GameManager::Instance);
  EXPECT_FALSE(GameManager::Instance->Dead);
  EXPECT_EQ(game.engine().GetTime().TimeScale(), 1.0f);
  EXPECT_FALSE(game.Shown("FailedScreen"));
}

}  // namespace
}  // namespace mc
