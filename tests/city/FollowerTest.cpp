// The graph follower and the small map helpers: shortest paths on a node graph, the per-frame walk along
// one, the icon finder's delay and the node renamer.
#include "city/Follower.h"

#include <memory>

#include <gtest/gtest.h>

#include "city/MapUtilities.h"
#include "platform/packages/GraphPathfinding.h"
#include "tests/support/HeadlessWorld.h"

namespace mc {
namespace {

// A 10 m square a-b-c-d with a long way round through e, and an island f.
std::shared_ptr<NodeGraph> FollowerSquare() {
  // Nodes are numbered in the order they are added, a = 0 to f = 5, and the tests address them by
  // these numbers, so a new node belongs at the end.
  auto g = std::make_shared<NodeGraph>();
  const int a = g->AddNode("a", {0, 0, 0}), b = g->AddNode("b", {10, 0, 0}), c = g->AddNode("c", {10, 0, 10});
  const int d = g->AddNode("d", {0, 0, 10}), e = g->AddNode("e", {-30, 0, 5});
  g->AddNode("f", {50, 0, 50});
  g->Connect(a, b);
  g->Connect(b, c);
  g->Connect(c, d);
  // a to e is sqrt(30² + 5²), about 30.4 m, so the way round through e costs about 60.8 m against
  // 30 m by b and c. There is no direct edge from a to d.
  g->Connect(a, e);
  g->Connect(e, d);
  return g;
}

TEST(NodeGraphTest, ShortestPathsFollowTheShortEdgesAndAnIslandOrABadIndexHasNone) {
  const auto g = FollowerSquare();
  struct Case {
    int from, to;
    std::vector<int> nodes;
    float length;
  };
  // A length of 0 means it is not compared: 4 to 1 really measures about 40.4. Node 5 is the
  // island, while 9 and -1 are not nodes at all.
  for (const Case& c : {Case{0, 3, {0, 1, 2, 3}, 30.0f}, Case{0, 2, {0, 1, 2}, 20.0f}, Case{4, 1, {4, 0, 1}, 0.0f},
                        Case{1, 1, {1}, 0.0f}, Case{0, 5, {}, 0.0f}, Case{0, 9, {}, 0.0f}, Case{-1, 0, {}, 0.0f}}) {
    const GraphPath p = g->GetShortestPath(c.from, c.to);
    EXPECT_EQ(p.nodes, c.nodes) << c.from << "->" << c.to;
    if (c.length > 0.0f) {
      EXPECT_NEAR(p.length, c.length, 1e-4f);
    }
  }
}

TEST(FollowerTest, WalksItsPathAFixedStepPerFrameAndEndsWithNoCurrentNode) {
  test::HeadlessWorld world;
  GameObject& o = world.Create("Walker");
  Follower& f = o.AddComponent<Follower>();
  f.m_Graph = FollowerSquare();
  f.m_Start = 0;
  f.m_End = 2;
  f.m_Speed = 0.5f;
  world.Step();
  EXPECT_EQ(f.m_Path.nodes, (std::vector<int>{0, 1, 2}));
  // Ten frames of 0.5 m make 5 m along the first edge; the tolerance allows one step more or less.
  world.Step(10);
  EXPECT_NEAR(o.GetTransform().Position().x, 5.0f, 0.51f);
  // The path is 20 m, or 40 steps, so these frames run well past its end and the walker must rest
  // exactly on the last node.
  world.Step(60);
  EXPECT_EQ(o.GetTransform().Position(), Vec3(10.0f, 0.0f, 10.0f));
  EXPECT_EQ(f.m_Current, -1);

  f.Follow(f.m_Graph->GetShortestPath(3, 0));  // a new path starts at its first node
  // Checked before a frame has run: Follow itself moves the walker to node d.
  EXPECT_EQ(o.GetTransform().Position(), Vec3(0.0f, 0.0f, 10.0f));
  world.Step();
  EXPECT_NE(f.m_Current, -1);
}

TEST(MapUtilitiesTest, TheIconFinderWaitsTwoSecondsAndTheRenamerNumbersTheNodes) {
  test::HeadlessWorld world;
  GameObject& enemy = world.Create("Boss");
  enemy.SetTag("BossIcon");
  GameObject& icon0 = world.engine.CreateObject("Icon0", &enemy.GetTransform());
  GameObject& icon1 = world.engine.CreateObject("Icon1", &enemy.GetTransform());
  icon0.SetActive(false);
  icon1.SetActive(false);
  FindIcon& finder = world.Create("Finder").AddComponent<FindIcon>();
  finder.EnemyIconTag = "BossIcon";
  finder.ChildIndex = 1;
  finder.FindObject();
  // 1.9 s is short of the two-second delay, and the 0.2 s below takes it to 2.1 s.
  world.StepSeconds(1.9);
  EXPECT_FALSE(icon1.ActiveSelf());
  world.StepSeconds(0.2);
  EXPECT_TRUE(icon1.ActiveSelf());
  EXPECT_FALSE(icon0.ActiveSelf());
  finder.EnemyIconTag = "Nothing";
  // On is called directly here, without the delay of FindObject.
  finder.On();  // no object with the tag: nothing happens

  GameObject& nodes = world.Create("Nodes");
  for (int i = 0; i < 3; ++i) world.engine.CreateObject("node", &nodes.GetTransform());
  nodes.AddComponent<NameChangerMapNodes>();
  world.Step();
  // The number is the child's index under the parent, counted from zero.
  EXPECT_EQ(nodes.GetTransform().GetChild(2)->Owner().Name(), "WayPoint 2");
  EXPECT_EQ(nodes.GetTransform().GetChild(0)->Owner().Name(), "WayPoint 0");
}

}  // namespace
}  // namespace mc
