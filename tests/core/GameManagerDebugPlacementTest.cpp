// GameManager's placement commands for scripts: standing the player near a tagged object and turning it
// toward one, on the gameplay scene.
#include "core/GameManager.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "tests/content/GameplayWorld.h"

namespace mc {
namespace {

class PlacementTest : public testing::Test {
 protected:
  void SetUp() override {
    game.Start();
    player = game.Manager().ActivePlayer.Get();
    ASSERT_NE(player, nullptr);
  }

  GameObject& Tagged(const char* name, const char* tag, Vec3 position) {
    GameObject& o = game.engine().CreateObject(name);
    o.SetTag(tag);
    o.GetTransform().SetPosition(position);
    return o;
  }
  // A raised block: the ground under it is its top.
  void Block(Vec3 centre, Vec3 size) {
    GameObject& o = game.engine().CreateObject("Block");
    o.GetTransform().SetPosition(centre);
    o.AddComponent<BoxCollider>().SetSize(size);
  }
  Vec3 Position() const { return player->GetTransform().Position(); }
  static float Flat(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }
  // Degrees between the player's facing and the flat direction to a point.
  float OffFacing(const Vec3& point) const {
    Vec3 to = point - Position();
    to.y = 0.0f;
    Vec3 forward = player->GetTransform().Forward();
    forward.y = 0.0f;
    return Angle(forward, to);
  }

  test::GameplayWorld game;
  GameObject* player = nullptr;
};

TEST_F(PlacementTest, TeleportNearStandsThePlayerOnTheGroundThatFarFromTheNearestTaggedObject) {
  Tagged("FarEnemy", "Enemy", {60.0f, 0.0f, 60.0f});
  GameObject& near = Tagged("NearEnemy", "Enemy", {20.0f, 0.0f, 0.0f});
  Tagged("Civilian", "NPC", {3.0f, 0.0f, 0.0f});
  game.world.Step();

  const Vec3 before = Position();
  ASSERT_TRUE(game.Run("teleport-near", {"Enemy", "6"}));
  const Vec3 at = near.GetTransform().Position();
  EXPECT_NEAR(Flat(Position(), at), 6.0f, 1e-3f);
  EXPECT_NEAR(Position().y, 0.0f, 1e-3f) << "on the ground's top";
  // On the side it came from: closer to where it stood than the far side would be.
  EXPECT_LT(Flat(Position(), before), Flat(at, before));
}

TEST_F(PlacementTest, TeleportNearStandsOnWhateverIsBelowTheSpot) {
  // The enemy stands in the middle of a block 8 m across and 2 m high.
  Block({10.0f, 1.0f, 26.0f}, {8.0f, 2.0f, 8.0f});
  Tagged("Enemy", "Enemy", {10.0f, 2.0f, 26.0f});
  game.world.Step();
  ASSERT_TRUE(game.Run("teleport-near", {"Enemy", "2"}));
  EXPECT_NEAR(Position().y, 2.0f, 1e-3f);
}

TEST_F(PlacementTest, FaceNearestTurnsThePlayerAboutTheVerticalAxisOnly) {
  Tagged("Enemy", "Enemy", {-30.0f, 12.0f, 5.0f});
  game.world.Step();
  ASSERT_TRUE(game.Run("face-nearest", {"Enemy"}));
  EXPECT_LT(OffFacing({-30.0f, 0.0f, 5.0f}), 0.5f);
  EXPECT_NEAR(player->GetTransform().Forward().y, 0.0f, 1e-4f) << "upright";
}

TEST_F(PlacementTest, BadArgumentsOrNoTargetAreRefusedAndLeaveThePlayerWhereItIs) {
  Tagged("Enemy", "Enemy", {20.0f, 0.0f, 0.0f});
  game.world.Step();
  const Vec3 before = Position();
  const std::vector<std::pair<std::string, std::vector<std::string>>> refused = {
      {"teleport-near", {}},
      {"teleport-near", {"Enemy"}},
      {"teleport-near", {"Enemy", "-1"}},
      {"teleport-near", {"Enemy", "far"}},
      {"teleport-near", {"Enemy", "nan"}},
      {"teleport-near", {"Enemy", "99999"}},
      {"teleport-near", {"Dragon", "5"}},
      {"teleport-near", {"Enemy", "5", "6"}},
      {"face-nearest", {}},
      {"face-nearest", {"Dragon"}},
      {"face-nearest", {"Enemy", "Enemy"}},
  };
  for (const auto& [name, args] : refused) EXPECT_FALSE(game.Run(name, args)) << name << " " << args.size();
  EXPECT_EQ(Position(), before);
}

TEST_F(PlacementTest, TeleportNearOverNothingIsRefused) {
  Tagged("Enemy", "Enemy", {190.0f, 0.0f, 0.0f});
  game.world.Step();
  const Vec3 before = Position();
  // 400 m further out is past the edge of the test ground.
  EXPECT_FALSE(game.Run("teleport-near", {"Enemy", "400"}));
  EXPECT_EQ(Position(), before);
}

}  // namespace
}  // namespace mc
