// Tests of the spawner's point sampler: where it hangs on the player, and what its points are.
#include "city/RandomPointOnNavMesh.h"

#include <gtest/gtest.h>

#include "tests/city/WavesTestWorld.h"

namespace mc::test {
namespace {

TEST(EnemyWavesSamplerTest, ItHangsOnTheActivePlayerWithTheOffsetOfItsKindTwoSecondsAfterEnable) {
  struct Case {
    const char* name;
    bool robot;
    Vec3 expected;
  };
  // The offsets differ, so using the one meant for the other kind of player would fail the
  // position check.
  const Vec3 robot_offset(0.0f, 0.0f, 8.0f), car_offset(0.0f, 0.0f, 20.0f);
  for (const Case& c : {Case{"robot", true, robot_offset}, Case{"car", false, car_offset}}) {
    SCOPED_TRACE(c.name);
    WavesWorld w(0, Vec3(3.0f, 0.0f, 3.0f));
    w.sampler->robotSpawningOffset = robot_offset;
    w.sampler->carSpawningOffset = car_offset;
    if (!c.robot) {
      // The same object serves as player in both cases. Which of the two manager fields refers to
      // it decides which offset applies.
      w.gm->RobotPlayer = nullptr;
      w.gm->CarPlayer = w.player->GetRef();
    }
    // One check 0.1 s before the delay and one 0.05 s after it pin the moment of attachment from
    // both sides.
    w.StepTo(RandomPointOnNavMesh::kAttachDelay - 0.1);
    EXPECT_EQ(w.sampler->GetTransform().Parent(), nullptr);
    w.StepTo(RandomPointOnNavMesh::kAttachDelay + 0.05);
    EXPECT_EQ(w.sampler->GetTransform().Parent(), &w.player->GetTransform());
    EXPECT_TRUE(w.sampler->playerTransform == w.player);
    // The player stands at (3, 0, 3), so an offset written as a world position would show up here
    // as a different local one.
    EXPECT_EQ(w.sampler->GetTransform().LocalPosition(), c.expected);
    EXPECT_TRUE(RandomPointOnNavMesh::Instance == w.sampler);
  }
}

TEST(EnemyWavesSamplerTest, PointsLieOnTheWalkableAreaWithinReachOfTheSampler) {
  WavesWorld w(0);
  // A raised pad of another area right next to the sampler: never offered.
  GameObject& pad = w.world.Create("JumpPad");
  // With the box below, the pad covers 4 units either side of z = 0 and heights from 0.3 to 0.5.
  pad.GetTransform().SetPosition({0.0f, 0.4f, 0.0f});
  auto& source = pad.AddComponent<NavMeshSource>();
  source.SetBox({60.0f, 0.2f, 8.0f});
  source.area = "Jump";
  // A range of 6 reaches past the pad's edge at 4, so there is walkable ground to find.
  w.sampler->range = 6.0f;
  // The points are random, so many are drawn to give a rare bad one the chance to appear.
  for (int i = 0; i < 200; ++i) {
    Vec3 p;
    ASSERT_TRUE(w.sampler->RandomPoint(p));
    EXPECT_LE(WavesWorld::FlatDistance(p, Vec3(0.0f)), 2.0f * w.sampler->range);
    // The 0.3 allows for the baked mesh's inexact edge: points must keep at least 3.7 from the
    // pad's centre line.
    EXPECT_GE(std::abs(p.z), 4.0f - 0.3f) << "on the pad at " << p.x << ", " << p.z;
    EXPECT_LT(p.y, 0.3f);
  }
}

TEST(EnemyWavesSamplerTest, WithNoPointToFindItFailsWithTheZeroVector) {
  struct Case {
    const char* name;
    Vec3 sampler_at;
    float tries;
  };
  for (const Case& c : {Case{"off the mesh", {300.0f, 0.0f, 0.0f}, 5.0f}, Case{"no tries", {0.0f, 0.0f, 0.0f}, 0.0f},
                        Case{"negative tries", {0.0f, 0.0f, 0.0f}, -1.0f}}) {
    SCOPED_TRACE(c.name);
    WavesWorld w(0);
    w.sampler->GetTransform().SetPosition(c.sampler_at);
    w.sampler->maximumTriesToFindPoint = c.tries;
    // Starting from 7 shows that a failed search overwrites the result with zero instead of
    // leaving it untouched.
    Vec3 p(7.0f);
    EXPECT_FALSE(w.sampler->RandomPoint(p));
    EXPECT_EQ(p, Vec3(0.0f));
  }
}

}  // namespace
}  // namespace mc::test
