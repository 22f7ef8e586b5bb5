// The route on a known ground: corners around a wall, both lines shifted by their offsets, the remaining
// length in the trace falling as the robot nears the target, and an unreachable target drawing nothing.
#include "city/mapPathCreator.h"

#include <gtest/gtest.h>

#include "platform/nav/NavMeshSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/LineRenderer.h"
#include "tests/content/GameplayWorld.h"

namespace mc {
namespace {

// A 120 m square of ground with a wall across the middle (x = 0, z from -15 to 15); the player at x = -30.
GameplaySceneOptions RouteGround() {
  GameplaySceneOptions options;
  options.ground = [](Scene& scene) {
    GameObject& ground = scene.CreateObject("Ground");
    ground.SetTag("Env");
    ground.SetLayer(kGroundLayer);
    // Lowered by half the box's 1 m thickness, so the walkable top is at y = 0, the height the
    // player spawns at. The wall's centre at y = 5 with a height of 10 likewise puts its foot on
    // that top.
    ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<BoxCollider>().SetSize({120.0f, 1.0f, 120.0f});
    ground.AddComponent<NavMeshSource>().SetBox({120.0f, 1.0f, 120.0f});
    GameObject& wall = scene.CreateObject("Wall");
    wall.GetTransform().SetPosition({0.0f, 5.0f, 0.0f});
    wall.AddComponent<BoxCollider>().SetSize({2.0f, 10.0f, 30.0f});
    // The navigation box has the same size as the collider, so the route bends round the wall's
    // solid shape.
    wall.AddComponent<NavMeshSource>().SetBox({2.0f, 10.0f, 30.0f});
    CityLayout layout;
    layout.player_spawn = {-30.0f, 0.0f, 0.0f};
    // Half of the ground's 120 m side, so the layout's bounds meet its edges.
    layout.min = Vec2(-60.0f);
    layout.max = Vec2(60.0f);
    return layout;
  };
  return options;
}

class MapPathCreatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game_.Start();
    game_.world.Step(3);
    // Read only after the scene has started and stepped; the pointer is borrowed from the scene.
    path_ = mapPathCreator::Instance.Get();
    ASSERT_NE(path_, nullptr);
  }
  // Reads the traced length as a double, so tests that expect no route ask RouteTraced() instead.
  double Route() { return std::get<double>(game_.State("route")); }
  bool RouteTraced() {
    const auto values = game_.engine().State().Read();
    return values.count("route") != 0;
  }

  test::GameplayWorld game_{RouteGround()};
  mapPathCreator* path_ = nullptr;
};

TEST_F(MapPathCreatorTest, TheRouteGoesAroundTheWallAndBothLinesCarryTheCornersWithTheirOffsets) {
  EXPECT_FALSE(RouteTraced());
  ASSERT_TRUE(game_.Run("route-to", {"30", "0"}));
  game_.world.Step(2);
  const std::vector<Vec3>& corners = path_->wayPoint;
  // The start, at least one bend and the target: a straight line would have only two corners.
  ASSERT_GE(corners.size(), 3u);
  EXPECT_NEAR(corners.front().x, -30.0f, 1.0f);
  EXPECT_NEAR(corners.back().x, 30.0f, 0.5f);
  EXPECT_NEAR(corners.back().z, 0.0f, 0.5f);
  // Every bend is past an end of the wall, never through it.
  for (std::size_t i = 1; i + 1 < corners.size(); ++i) EXPECT_GT(std::fabs(corners[i].z), 14.0f) << i;
  // The straight line is 60 m, from x = -30 to 30, but the wall cuts it. By way of a wall end at z
  // = 15 the route is about 2 * sqrt(30² + 15²) = 67 m.
  EXPECT_GT(Route(), 60.0);

  const LineRenderer& above = *path_->lineRenderer.Get();
  const LineRenderer& road = *path_->onRoadLineRenderer.Get();
  ASSERT_EQ(above.PositionCount(), static_cast<int>(corners.size()));
  ASSERT_EQ(road.PositionCount(), static_cast<int>(corners.size()));
  for (int i = 0; i < above.PositionCount(); ++i) {
    EXPECT_EQ(above.GetPosition(i), corners[static_cast<std::size_t>(i)] + path_->lineOffset);
    EXPECT_EQ(road.GetPosition(i), corners[static_cast<std::size_t>(i)] + path_->RoadlineOffset);
  }
}

TEST_F(MapPathCreatorTest, TheRemainingLengthFallsAsTheRobotNearsAndClearingTheTargetEmptiesTheLines) {
  // From (-30, 0) to (-30, 40) the way is clear of the wall, so the length is the plain 40 m.
  ASSERT_TRUE(game_.Run("route-to", {"-30", "40"}));
  game_.world.Step(2);
  const double far = Route();
  EXPECT_NEAR(far, 40.0, 1.5);
  GameObject* robot = GameManager::Instance->ActivePlayer.Get();
  // Halfway along the route, which leaves 40 - 20 = 20 m. No new command is given, so the length
  // has to follow the robot's position.
  robot->GetTransform().SetPosition({-30.0f, 0.0f, 20.0f});
  game_.world.Step(2);
  EXPECT_NEAR(Route(), 20.0, 1.5);

  ASSERT_TRUE(game_.Run("route-clear"));
  game_.world.Step(2);
  EXPECT_FALSE(RouteTraced());
  EXPECT_EQ(path_->lineRenderer->PositionCount(), 0);
  EXPECT_EQ(path_->onRoadLineRenderer->PositionCount(), 0);
}

TEST_F(MapPathCreatorTest, AnUnreachableTargetHidesTheLinesAndIsLoggedOnce) {
  // A drawn route comes first, so that the empty lines below show a route taken away and not one
  // that was never there.
  ASSERT_TRUE(game_.Run("route-to", {"30", "0"}));
  game_.world.Step(2);
  ASSERT_GT(path_->lineRenderer->PositionCount(), 0);
  // The ground ends at 60 m. The command still accepts the point; the failure shows only once the
  // route is sought.
  ASSERT_TRUE(game_.Run("route-to", {"500", "500"}));
  // Many more steps than a route needs, so a message repeated on later searches would push the
  // count above one.
  game_.world.Step(30);
  EXPECT_EQ(path_->lineRenderer->PositionCount(), 0);
  EXPECT_FALSE(path_->lineRenderer->Enabled());
  EXPECT_FALSE(path_->onRoadLineRenderer->Enabled());
  EXPECT_FALSE(RouteTraced());
  EXPECT_EQ(game_.world.log.Count("no route to the target"), 1);

  // A reachable target afterwards must switch the hidden lines on again.
  ASSERT_TRUE(game_.Run("route-to", {"30", "0"}));
  game_.world.Step(2);
  EXPECT_TRUE(path_->lineRenderer->Enabled());
  EXPECT_GT(path_->lineRenderer->PositionCount(), 0);
}

TEST_F(MapPathCreatorTest, TheRouteCommandRejectsWhatIsNotAPoint) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"1"}, {"x", "2"}, {"1", "nan"}, {"1e9", "0"}, {"1", "2", "3"}})
    EXPECT_FALSE(game_.Run("route-to", args)) << args.size();
  EXPECT_FALSE(RouteTraced());
}

}  // namespace
}  // namespace mc
