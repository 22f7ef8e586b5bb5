// Blend-tree weights: 1D thresholds and 2D freeform positions.
#include <gtest/gtest.h>

#include <array>
#include <numeric>

#include "platform/anim/BlendTree.h"

namespace mc {
namespace {

// Checks how a blend tree turns its parameters into one weight per child. Each test builds a tree
// and adds clips at thresholds or 2D positions; the two weight tests then have the weights written
// into an array with one slot per child, indexed by child. The last test overfills a tree and
// reads its counters instead.
TEST(BlendTree, OneDimensionalWeightsFollowTheNearestThresholds) {
  auto tree = BlendTree::Create1D("moveAmount");
  // Added out of order on purpose: the tree sorts by threshold.
  tree->AddChild(AnimationClip::Create("run", 1.0f), 1.0f);
  tree->AddChild(AnimationClip::Create("idle", 1.0f), 0.0f);
  tree->AddChild(AnimationClip::Create("sprint", 1.0f), 2.5f);
  // Index i in the expected weights means the i-th child after sorting, so a wrong order would
  // make the table below meaningless; ASSERT ends the test there.
  ASSERT_EQ(tree->Children()[0].clip->Name(), "idle");
  struct Case {
    float x;
    std::array<float, 3> w;
  };
  const Case cases[] = {
      {-1.0f, {1, 0, 0}}, {0.0f, {1, 0, 0}},      {0.25f, {0.75f, 0.25f, 0}}, {1.0f, {0, 1, 0}},
      {1.75f, {0, 0.5f, 0.5f}}, {2.5f, {0, 0, 1}}, {9.0f, {0, 0, 1}},
  };
  // Inputs outside the thresholds give the end child full weight. Between two thresholds the split
  // is linear: 1.75 lies (1.75 - 1.0) / (2.5 - 1.0) = 0.5 of the way from run to sprint.
  for (const Case& c : cases) {
    std::array<float, 3> w{};
    tree->Weights(c.x, 0.0f, w.data());
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(w[i], c.w[i], 1e-6f) << "x=" << c.x << " child " << i;
  }
}

TEST(BlendTree, TwoDimensionalWeightsAreExactAtChildrenAndSumToOne) {
  auto tree = BlendTree::Create2D("strafe", "forward");
  const Vec2 points[] = {{0, 0}, {0, 1}, {0, -1}, {1, 0}, {-1, 0}};
  for (const Vec2& p : points) tree->AddChild(AnimationClip::Create("c", 1.0f), p);
  std::array<float, 5> w{};
  for (size_t i = 0; i < 5; ++i) {
    tree->Weights(points[i].x, points[i].y, w.data());
    for (size_t j = 0; j < 5; ++j) EXPECT_NEAR(w[j], i == j ? 1.0f : 0.0f, 1e-6f) << i << "," << j;
  }
  const Vec2 probes[] = {{0.3f, 0.6f}, {-0.5f, -0.5f}, {2.0f, 2.0f}, {0.0f, 0.5f}};
  for (const Vec2& p : probes) {
    tree->Weights(p.x, p.y, w.data());
    EXPECT_NEAR(std::accumulate(w.begin(), w.end(), 0.0f), 1.0f, 1e-5f);
    // Checked apart from the sum, because a negative weight could be cancelled by one that is too
    // large.
    for (float v : w) EXPECT_GE(v, 0.0f);
  }
  // Half way to forward: only the centre and forward children take part, equally.
  tree->Weights(0.0f, 0.5f, w.data());
  EXPECT_NEAR(w[0], 0.5f, 1e-5f);
  EXPECT_NEAR(w[1], 0.5f, 1e-5f);
}

TEST(BlendTree, ChildrenPastTheLimitAreDropped) {
  auto tree = BlendTree::Create1D("x");
  for (size_t i = 0; i < kMaxBlendChildren + 3; ++i)
    tree->AddChild(AnimationClip::Create("c", 1.0f), static_cast<float>(i));
  EXPECT_EQ(tree->ChildCount(), kMaxBlendChildren);
  EXPECT_EQ(tree->DroppedChildren(), 3u);
}

}  // namespace
}  // namespace mc
