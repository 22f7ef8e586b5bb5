// The robot chosen in the catalogue shows in play in its colours; a stored index out of range falls back
// to the first look with a log line.
#include <gtest/gtest.h>

#include "city/MaterialSetting.h"
#include "content/CatalogueLooks.h"
#include "core/PlayerPrefsKeys.h"
#include "platform/render/Material.h"
#include "tests/content/GameplayWorld.h"

namespace mc {
namespace {

Vec4 SelectedLooksArmour(GameObject& robot) {
  for (MeshRenderer* renderer : robot.GetComponentsInChildren<MeshRenderer>(true))
    if (renderer->SharedMaterial() && renderer->SharedMaterial()->Name() == "RobotArmour")
      return renderer->SharedMaterial()->Color();
  return Vec4(-1.0f);
}

TEST(SelectedLooksTest, TheStoredRobotPaintsThePlayerAndABadIndexFallsBackToTheFirst) {
  struct Case {
    int stored;
    int shown;
    bool logged;
  };
  for (const Case& c : {Case{2, 2, false}, Case{9, 0, true}, Case{-1, 0, true}}) {
    test::GameplayWorld game;
    game.Prefs().SetInt(PlayerPrefsKeys::kSelectedRobot, c.stored);
    GameManager& gm = game.Start();
    GameObject* robot = gm.RobotPlayer.Get();
    ASSERT_NE(robot, nullptr);
    const Vec4 armour = SelectedLooksArmour(*robot);
    const Vec4 expected = kRobotLooks[static_cast<std::size_t>(c.shown)].armour;
    EXPECT_NEAR(armour.x, expected.x, 1e-5f) << c.stored;
    EXPECT_NEAR(armour.y, expected.y, 1e-5f) << c.stored;
    EXPECT_NEAR(armour.z, expected.z, 1e-5f) << c.stored;
    EXPECT_EQ(game.world.log.Contains("is not one of the 4 looks; using 0"), c.logged) << c.stored;
  }
}

}  // namespace
}  // namespace mc
