// The first minute's mechanisms on the real gameplay scene (flat ground): death stops the robot, the camera
// turns at a steady rate under a full sideways stick and swings behind the robot on face-nearest, the HUD's
// keys work with the cursor locked and the pointer screens free it. Also the default bindings.
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "character/RobotCameraController.h"
#include "character/RobotController.h"
#include "combat/CombatAbility.h"
#include "combat/Hitbox.h"
#include "combat/StrikeVolume.h"
#include "frontend/CharacterSoundController.h"
#include "frontend/SoundManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/InputBindings.h"
#include "platform/input/InputRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "tests/content/GameplayWorld.h"

namespace mc {
namespace {

RobotController& FirstMinuteRobot(test::GameplayWorld& game) {
  return *game.Manager().RobotPlayer.Get()->GetComponent<RobotController>();
}

TEST(FirstMinuteScene, ADeadRobotFallsIntoItsDeathStateAndNeitherMovesNorAttacks) {
  test::GameplayWorld game;
  GameManager& gm = game.Start();
  game.world.StepSeconds(1.0);
  RobotController& robot = FirstMinuteRobot(game);
  InputRegistry& input = game.engine().Input();
  // In the middle of a combo, so that death cuts an attack short.
  input.SetButton("Fire1", true);
  game.world.StepSeconds(0.5);
  ASSERT_TRUE(game.Run("damage", {"5000"}));
  game.world.StepSeconds(0.5);
  EXPECT_TRUE(gm.Dead);
  EXPECT_TRUE(robot.isDead);
  EXPECT_EQ(std::get<std::string>(game.State("anim")), "Death");

  // Stick forward, both attack buttons held: nothing moves, nothing strikes.
  const Vec3 at = robot.GetTransform().Position();
  input.SetAxis("Vertical", 1.0f);
  input.SetButton("MeeleButton", true);
  game.world.StepSeconds(3.0);
  EXPECT_LT(Distance(robot.GetTransform().Position(), at), 0.05f);
  EXPECT_EQ(std::get<std::string>(game.State("anim")), "Death");
  for (StrikeVolume* volume : robot.Owner().GetComponentsInChildren<StrikeVolume>(true))
    EXPECT_FALSE(volume->Owner().ActiveInHierarchy()) << volume->Owner().Name();
  for (Hitbox* box : robot.Owner().GetComponentsInChildren<Hitbox>(true))
    if (Collider* c = box->collider.Get()) {
      EXPECT_FALSE(c->Enabled()) << box->Owner().Name();
    }
  EXPECT_FALSE(game.world.log.Contains("no parameter"));

  // The world goes quiet; the sad track is what is still heard.
  EXPECT_EQ(AudioListener::Volume(game.engine()), 0.0f);
  GameObject* sad = SoundManager::Instance.Get()->SadBGM.Get();
  ASSERT_NE(sad, nullptr);
  EXPECT_TRUE(sad->ActiveInHierarchy());
  AudioSource* track = sad->GetComponent<AudioSource>();
  ASSERT_NE(track, nullptr);
  EXPECT_TRUE(track->IsPlaying());
  EXPECT_TRUE(track->IgnoreListenerVolume());

  // Only a revive takes the robot out of its death state.
  input.SetAxis("Vertical", 0.0f);
  input.SetButton("Fire1", false);
  input.SetButton("MeeleButton", false);
  robot.OnHeal();
  game.world.StepSeconds(1.0);
  EXPECT_FALSE(robot.isDead);
  EXPECT_NE(std::get<std::string>(game.State("anim")), "Death");
}

TEST(FirstMinuteScene, FootstepsSoundWhileTheRobotWalksAndRunsAndNotWhileItStands) {
  test::GameplayWorld game;
  game.Start();
  RobotController& robot = FirstMinuteRobot(game);
  CharacterSoundController* steps = robot.Owner().GetComponent<CharacterSoundController>();
  ASSERT_NE(steps, nullptr);
  AudioSource* feet = steps->AudioPlayer.Get();
  ASSERT_NE(feet, nullptr);
  // Counts the footsteps started over some seconds.
  auto footsteps = [&](double seconds) {
    int started = 0;
    std::size_t last = feet->OneShotCount();
    const int frames = static_cast<int>(seconds * 60.0);
    for (int frame = 0; frame < frames; ++frame) {
      game.world.Step();
      if (feet->OneShotCount() > last) ++started;
      last = feet->OneShotCount();
    }
    return started;
  };
  game.world.StepSeconds(1.0);
  EXPECT_EQ(footsteps(1.5), 0);
  InputRegistry& input = game.engine().Input();
  input.SetAxis("Vertical", 1.0f);
  game.world.StepSeconds(0.5);
  EXPECT_GE(footsteps(3.0), 3);
  input.SetButton("Sprint", true);
  game.world.StepSeconds(0.5);
  EXPECT_GE(footsteps(2.0), 4);
}

TEST(FirstMinuteScene, AFullSidewaysStickTurnsTheCameraSteadilyAndFaceNearestSwingsItBehindTheRobot) {
  test::GameplayWorld game;
  game.Start();
  game.world.StepSeconds(1.0);
  RobotCameraController& orbit = *game.Manager().RobotCamera.Get()->GetComponent<RobotCameraController>();
  InputRegistry& input = game.engine().Input();
  input.SetAxis("Horizontal", 1.0f);
  game.world.StepSeconds(0.5);  // past the input smoothing
  // Summed frame by frame: the yaw itself wraps.
  float turned = 0.0f;
  float last = orbit.mouseX;
  for (int frame = 0; frame < 120; ++frame) {
    game.world.Step();
    turned += DeltaAngle(last, orbit.mouseX);
    last = orbit.mouseX;
  }
  const float rate = std::fabs(turned) / 2.0f;
  EXPECT_GE(rate, 90.0f);
  EXPECT_LE(rate, 180.0f);
  input.SetAxis("Horizontal", 0.0f);
  game.world.StepSeconds(0.5);

  // Something to face, off to the side: body and camera both turn to it in the same frame.
  GameObject& mark = game.engine().CreateObject("Mark");
  mark.SetTag("Enemy");
  const Vec3 robot_at = FirstMinuteRobot(game).GetTransform().Position();
  mark.GetTransform().SetPosition(robot_at + Vec3(10.0f, 0.0f, -10.0f));
  ASSERT_TRUE(game.Run("face-nearest", {"Enemy"}));
  game.world.Step();
  const float body_yaw = FirstMinuteRobot(game).GetTransform().EulerAngles().y;
  EXPECT_NEAR(DeltaAngle(body_yaw, 135.0f), 0.0f, 1.0f);
  EXPECT_NEAR(DeltaAngle(static_cast<float>(std::get<double>(game.State("cam_yaw"))), body_yaw), 0.0f, 2.0f);
}

TEST(FirstMinuteScene, HudKeysWorkWithTheCursorLockedAndPointerScreensFreeIt) {
  test::GameplayWorld game;
  GameManager& gm = game.Start();
  InputRegistry& input = game.engine().Input();
  auto press = [&](const char* button) {
    input.SetButton(button, true);
    game.world.Step();
    input.SetButton(button, false);
    game.world.Step();
  };
  EXPECT_TRUE(input.CursorLocked());
  press("Pause");
  EXPECT_TRUE(game.Shown("PauseScreen"));
  EXPECT_FALSE(input.CursorLocked());
  press("Pause");
  EXPECT_FALSE(game.Shown("PauseScreen"));
  EXPECT_TRUE(input.CursorLocked());

  const int energy = gm.Energy;
  press("Smash");
  game.world.StepSeconds(2.0);
  EXPECT_LT(gm.Energy, energy);

  press("FreeCoins");
  EXPECT_TRUE(game.Shown("RewardedVideoQuestionWindow"));
  EXPECT_FALSE(input.CursorLocked());
}

TEST(FirstMinuteScene, TheHurtOverlayTintsTheEdgesAndLeavesTheMiddleClear) {
  test::GameplayWorld game;
  game.Start();
  ASSERT_TRUE(game.Run("damage", {"10"}));
  game.world.Step(2);
  ASSERT_TRUE(game.Shown("HurtScreen"));
  const Vec2 screen = game.engine().GetSystem<UiSystem>()->ScreenSize();
  bool top = false, bottom = false, left = false, right = false;
  int tinted = 0;
  for (Image* image : game.Find("HurtScreen")->GetComponentsInChildren<Image>()) {
    if (image->Color().a <= 0.0f) continue;
    ++tinted;
    const UiRect r = image->GetComponent<RectTransform>()->ScreenRect();
    // Clear over the middle third of the picture, where the fight is.
    EXPECT_FALSE(r.max.x > screen.x / 3 && r.min.x < 2 * screen.x / 3 && r.max.y > screen.y / 3 &&
                 r.min.y < 2 * screen.y / 3)
        << image->Owner().Name();
    top |= r.Contains({screen.x / 2, 1.0f});
    bottom |= r.Contains({screen.x / 2, screen.y - 1.0f});
    left |= r.Contains({1.0f, screen.y / 2});
    right |= r.Contains({screen.x - 1.0f, screen.y / 2});
  }
  EXPECT_GT(tinted, 0);
  EXPECT_TRUE(top && bottom && left && right);
}

TEST(FirstMinuteScene, RewardAndRefillFlashesStayOnScreenLongEnoughToRead) {
  test::GameplayWorld game;
  GameManager& gm = game.Start();
  gm.RegisterEnemyKill(100);
  gm.AddHealth(10);
  gm.AddEnergy(10);
  const Vec2 screen = game.engine().GetSystem<UiSystem>()->ScreenSize();
  const char* flashes[] = {"CoinsFlashText", "XPFlashText", "HealthUpTextFlash", "EnergyUpTextFlash"};
  for (int frame = 0; frame < 90; ++frame) {  // 1.5 s: every flash is still up
    game.world.Step();
    for (const char* name : flashes) {
      ASSERT_TRUE(game.Shown(name)) << name << " at frame " << frame;
      const UiRect r = game.Find(name)->GetComponent<RectTransform>()->ScreenRect();
      ASSERT_GT(r.Width(), 0.0f) << name;
      EXPECT_TRUE(r.min.x >= 0.0f && r.min.y >= 0.0f && r.max.x <= screen.x && r.max.y <= screen.y)
          << name << " at frame " << frame;
    }
  }
}

// Each physical control of the robot drives one virtual button. The car's weapons share the fire controls
// (only the car form reads them) and "Run" is the sprint's own look on the sprint's control. The other car
// and horse controls are read only in their own form, where the robot's are not (PlayerFormsTest checks
// them within each form). Skipping a change clip takes the screens' confirm key, like choosing on the gun
// screen; the two are never shown together. Handing a quest item over takes it too, in the delivery
// conversation, where neither of the others shows.
TEST(FirstMinuteBindings, EachPhysicalControlDrivesOneVirtualButtonAndEveryHudActionHasAKey) {
  const InputBindings bindings = InputBindings::Defaults();
  const std::set<std::string> shared = {"MachineGunFire", "MissileFire", "Run",        "Nitro",     "Handbrake",
                                        "CarFireBall",    "CarRadio",    "HorseAction", "HorseJump", "HorseStomp",
                                        "HorseRun",       "SkipVideo",   "EndQuest"};
  std::map<std::pair<int, int>, std::string> owner;
  for (const ButtonBinding& b : bindings.Buttons()) {
    if (shared.count(b.name)) continue;
    for (const ButtonInput& in : b.inputs) {
      const auto key = std::make_pair(static_cast<int>(in.kind), in.code);
      auto [it, fresh] = owner.emplace(key, b.name);
      EXPECT_TRUE(fresh) << b.name << " shares a control with " << it->second;
    }
  }
  auto has = [&](const char* name, ButtonInput::Kind kind) {
    const ButtonBinding* b = bindings.FindButton(name);
    if (!b) return false;
    for (const ButtonInput& in : b->inputs)
      if (in.kind == kind) return true;
    return false;
  };
  EXPECT_TRUE(has("Fire1", ButtonInput::Kind::MouseButton));
  EXPECT_FALSE(has("MeeleButton", ButtonInput::Kind::MouseButton));
  for (const char* name : {"MeeleButton", "Kick", "Smash", "Bolt", "Pause", "FreeCoins", "Jump", "Sprint"}) {
    EXPECT_TRUE(has(name, ButtonInput::Kind::Key)) << name;
    EXPECT_TRUE(has(name, ButtonInput::Kind::GamepadButton)) << name;
  }
}

}  // namespace
}  // namespace mc
