// The gameplay scene's small components: input release, rag-doll reset and objects kept across loads.
#include <gtest/gtest.h>

#include "core/DisableAllInputs.h"
#include "core/DontDestroyGO.h"
#include "core/GameManager.h"
#include "core/NeverSleepInvoker.h"
#include "core/RagDollResetter.h"
#include "platform/input/TouchButton.h"
#include "platform/ui/PointerEvent.h"
#include "tests/content/GameplayWorld.h"

namespace mc {
namespace {

// Covers two kinds of input: a touch button held by a pointer, and an axis value set directly on
// the input registry.
TEST(DisableAllInputsTest, HidingItsObjectReleasesEveryHeldControl) {
  test::GameplayWorld game;
  GameManager& gm = game.Start();
  GameObject& panel = game.engine().CreateObject("CutscenePanel");
  panel.AddComponent<DisableAllInputs>();
  PointerEventData press;
  press.pointer_id = 1;
  gm.JumpButton->OnPointerDown(press);
  game.engine().Input().SetAxis("Vertical", 1.0f);
  game.world.Step();
  // Without this the checks after the hide would pass even if the press had never registered.
  ASSERT_TRUE(gm.JumpButton->IsHeld());

  panel.SetActive(false);
  // The release is checked one frame after the hide, so it need not be visible inside SetActive
  // itself.
  game.world.Step();
  EXPECT_FALSE(gm.JumpButton->IsHeld());
  EXPECT_FALSE(game.engine().Input().GetButton("Jump"));
  EXPECT_EQ(game.engine().Input().GetAxis("Vertical"), 0.0f);
}

TEST(RagDollResetterTest, APartReturnsToItsRestPoseWhenHidden) {
  test::HeadlessWorld world;
  GameObject& body = world.Create("Body");
  GameObject& arm = world.engine.CreateObject("Arm", &body.GetTransform());
  arm.AddComponent<RagDollResetter>();
  arm.GetTransform().SetLocalPosition({0.3f, -1.0f, 2.0f});
  arm.GetTransform().SetLocalRotation(Euler(40.0f, 10.0f, 80.0f));
  // Only the parent is hidden. The arm must react to becoming inactive through its parent, and at
  // once, since no frame runs before the checks.
  body.SetActive(false);
  // The rest pose is the local origin without rotation, not the pose the arm had when the
  // component was added.
  EXPECT_EQ(arm.GetTransform().LocalPosition(), Vec3(0.0f));
  EXPECT_EQ(arm.GetTransform().LocalRotation(), kIdentity);
}

TEST(NeverSleepInvokerTest, TheGameplaySceneKeepsTheScreenAwake) {
  test::GameplayWorld game;
  // Read before the scene starts, so the change below can be put down to the scene.
  EXPECT_EQ(game.engine().Device().SleepTimeout(), DeviceSettings::kSystemSetting);
  game.Start();
  EXPECT_EQ(game.engine().Device().SleepTimeout(), DeviceSettings::kNeverSleep);
}

TEST(DontDestroyGOTest, ItsObjectSurvivesASceneLoad) {
  test::HeadlessWorld world;
  world.engine.RegisterScene(0, "A", [](Scene& scene) {
    scene.CreateObject("Kept").AddComponent<DontDestroyGO>();
    scene.CreateObject("Dropped");
  });
  world.engine.RegisterScene(1, "B", [](Scene&) {});
  world.engine.LoadScene(0);
  world.engine.LoadScene(1);
  EXPECT_NE(world.engine.FindObject("Kept"), nullptr);
  // The ordinary object must be gone, otherwise the kept one would prove nothing.
  EXPECT_EQ(world.engine.FindObject("Dropped"), nullptr);
}

}  // namespace
}  // namespace mc
