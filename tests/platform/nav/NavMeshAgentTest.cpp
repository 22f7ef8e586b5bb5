// Tests of navigation agents: reaching and stopping, avoiding each other, failing off the mesh, switches.
#include "platform/nav/NavMeshAgent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "tests/platform/nav/NavTestWorld.h"

namespace mc::test {
namespace {

// Walks navigation agents over a small baked ground with a block in its middle, and checks where
// they end up, how fast they move, how close they come and what is logged. The fixture places
// ground and block; each test then adds agents, gives them destinations and moves simulated time
// on with Step or StepSeconds at 50 steps a second. Loop bounds such as 20 * 50 are therefore
// seconds times steps. Positions are read from the owner's transform, which can differ from the
// agent's own simulated position when writing is switched off. The two crowd tests and the last
// test build their own worlds.
class NavMeshAgentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.AddGround();
    t.AddBlock();
  }
  Vec3 Pos(const NavMeshAgent& a) const { return a.GetTransform().Position(); }
  NavTestWorld t;
};

TEST_F(NavMeshAgentTest, ReachesItsDestinationAroundTheObstacleAndStopsWithinStoppingDistance) {
  for (float stopping : {0.0f, 1.5f}) {
    SCOPED_TRACE(stopping);
    NavMeshAgent& agent = t.AddAgent("Walker", {-15, 0, 0});
    agent.stopping_distance = stopping;
    const Vec3 goal(15, 0, 0);
    ASSERT_TRUE(agent.SetDestination(goal));
    // SetDestination only files the request. Until a step has computed the path it stays pending
    // and the remaining distance is infinite, so code that tests for arrival by distance does not
    // fire too early.
    EXPECT_TRUE(agent.PathPending());
    EXPECT_TRUE(std::isinf(agent.RemainingDistance()));
    t.world.Step();
    EXPECT_FALSE(agent.PathPending());
    EXPECT_TRUE(agent.HasPath());
    // A straight line would be 30 m. By way of two corners about half a metre off the block it is
    // 2 * hypot(9.5, 5.5) + 11, about 33 m, so 31 separates the two.
    EXPECT_GT(agent.RemainingDistance(), 31.0f);  // around the block, not through it

    float top_speed = 0.0f, hardest_brake = 0.0f, last_speed = 0.0f;
    // 20 simulated seconds; about 33 m at 3.5 m/s takes under 10, so the agent has long been at
    // rest when the loop ends.
    for (int i = 0; i < 20 * 50; ++i) {
      t.world.Step();
      ASSERT_FALSE(InsideBlock(Pos(agent), 0.2f)) << "step " << i;
      const float speed = Length(agent.Velocity());
      top_speed = std::max(top_speed, speed);
      // The speed lost in one step over the step's length: from 3.5 to 3.34 m/s in 0.02 s is 8
      // m/s^2. While the agent speeds up the value is negative and the maximum ignores it.
      hardest_brake = std::max(hardest_brake, (last_speed - speed) / t.world.dt);
      last_speed = speed;
    }
    EXPECT_NEAR(top_speed, agent.speed, 0.2f);
    EXPECT_LT(hardest_brake, agent.acceleration * 1.5f);  // slowed down into the stop, no sudden halt
    const Vec3 p = Pos(agent);
    const float left = std::hypot(p.x - goal.x, p.z - goal.z);  // the mesh lies a cell height above y = 0
    EXPECT_LE(left, stopping + 0.1f);
    EXPECT_GE(left, stopping - 0.3f);  // braked to a halt at the stopping distance, no overshoot
    EXPECT_LT(Length(agent.Velocity()), 1e-3f);
    // The distance runs to the destination itself, not to the stopping point: with a stopping
    // distance of 1.5 it rests near 1.5, not near 0. Arriving does not drop the path either.
    EXPECT_NEAR(agent.RemainingDistance(), left, 0.02f);
    EXPECT_TRUE(agent.HasPath());
    EXPECT_EQ(agent.PathStatus(), NavPathStatus::Complete);
    // The last leg runs from about (5.5, 5.5) or its mirror to (15, 0), which gives a forward x
    // near 0.87.
    EXPECT_GT(agent.GetTransform().Forward().x, 0.5f);  // turned along the last leg
    const Vec3 rest = Pos(agent);
    t.world.Step(50);
    EXPECT_LT(Distance(Pos(agent), rest), 1e-3f);
    // The next round uses the same start and goal, so a walker left standing at the goal would be
    // in the way of its successor.
    t.world.engine.Destroy(agent.Owner());
  }
}

TEST_F(NavMeshAgentTest, CrossingAgentsAvoidEachOther) {
  NavMeshAgent& a = t.AddAgent("A", {-8, 0, -12});
  NavMeshAgent& b = t.AddAgent("B", {8, 0, -12});
  ASSERT_TRUE(a.SetDestination({8, 0, -12}));
  ASSERT_TRUE(b.SetDestination({-8, 0, -12}));
  float closest = INFINITY;
  for (int i = 0; i < 15 * 50; ++i) {
    t.world.Step();
    Vec3 d = Pos(a) - Pos(b);
    // Measured on the ground plane only, so that a difference in height cannot hide an overlap.
    closest = std::min(closest, std::sqrt(d.x * d.x + d.z * d.z));
  }
  // Centres closer than the two radii together mean overlapping agents; a tenth of that sum is
  // tolerated.
  EXPECT_GE(closest, 0.9f * (a.radius + b.radius));
  EXPECT_LT(Distance(Pos(a), Vec3(8, 0, -12)), 0.2f);
  EXPECT_LT(Distance(Pos(b), Vec3(-8, 0, -12)), 0.2f);
}

// Two packed squads walk through each other: in the crush every agent has a full set of neighbours (and
// samples its avoidance the cheaper way), yet none walks into another and each gets to its place.
TEST_F(NavMeshAgentTest, PackedSquadsCrossingEachOtherStillAvoidAndArrive) {
  std::vector<NavMeshAgent*> agents;
  std::vector<Vec3> goals;
  for (int side : {-1, 1})
    for (int row = 0; row < 3; ++row)
      for (int column = 0; column < 3; ++column) {
        // The left squad stands at x -7, -8.2 and -9.4 and z -13.2, -12 and -10.8, and the right
        // one mirrors it on x. The front column gets the nearest goals, 6 m past the middle, and
        // the rear column the farthest, 11 m, so the rear also has to get past its own front.
        const Vec3 at(side * (7.0f + column * 1.2f), 0.0f, -13.2f + row * 1.2f);
        agents.push_back(&t.AddAgent("Squad", at));
        // Places far enough apart that the squad can stand in them.
        goals.push_back(Vec3(-side * (6.0f + column * 2.5f), 0.0f, -15.0f + row * 2.5f));
      }
  // Destinations are given once both squads are complete, so that all agents set off in the same
  // step.
  for (size_t i = 0; i < agents.size(); ++i) ASSERT_TRUE(agents[i]->SetDestination(goals[i]));
  float closest = INFINITY;
  for (int step = 0; step < 30 * 50; ++step) {
    t.world.Step();
    // Each pair is compared once, squad mates included: 18 agents make 153 pairs a step.
    for (size_t i = 0; i < agents.size(); ++i)
      for (size_t j = i + 1; j < agents.size(); ++j) {
        const Vec3 d = Pos(*agents[i]) - Pos(*agents[j]);
        closest = std::min(closest, std::hypot(d.x, d.z));
      }
  }
  // A crush is allowed deeper overlap than a meeting of two. The agents keep the default radius,
  // so twice the first one's stands for any pair.
  EXPECT_GE(closest, 0.7f * 2.0f * agents[0]->radius);
  for (size_t i = 0; i < agents.size(); ++i)
    EXPECT_LT(std::hypot(Pos(*agents[i]).x - goals[i].x, Pos(*agents[i]).z - goals[i].z), 0.5f) << "agent " << i;
}

TEST_F(NavMeshAgentTest, AgentsMeetingHeadOnAtACornerGetPastEachOther) {
  // Mirror images of each other around the block's corner: avoidance alone has both wait for seconds.
  const Vec3 west(-6, 0, 5.6f), south(5.6f, 0, -6);
  NavMeshAgent& a = t.AddAgent("A", west);
  NavMeshAgent& b = t.AddAgent("B", south);
  ASSERT_TRUE(a.SetDestination(south));
  ASSERT_TRUE(b.SetDestination(west));
  float closest = INFINITY;
  // The way round either corner is about 22 m, some 6.4 s at 3.5 m/s. Eleven seconds leave less
  // than five for getting past each other, so a long standoff fails the test.
  for (int i = 0; i < 11 * 50; ++i) {
    t.world.Step();
    Vec3 d = Pos(a) - Pos(b);
    closest = std::min(closest, std::hypot(d.x, d.z));
  }
  EXPECT_GE(closest, 0.9f * (a.radius + b.radius));
  EXPECT_LT(std::hypot(Pos(a).x - south.x, Pos(a).z - south.z), 0.2f);
  EXPECT_LT(std::hypot(Pos(b).x - west.x, Pos(b).z - west.z), 0.2f);
}

TEST_F(NavMeshAgentTest, DestinationFailsCleanlyWhenTheAgentOrTheTargetIsOffTheMesh) {
  struct Case {
    const char* name;
    Vec3 start;
    Vec3 target;
    bool on_mesh;
    const char* log;
  } cases[] = {
      {"agent high above the ground", {0, 50, -12}, {10, 0, -12}, false,
       "NavMeshAgent on 'Case': SetDestination failed, the agent is not on the navigation mesh"},
      {"agent inside the obstacle", {0, 1, 0}, {10, 0, -12}, false, "the agent is not on the navigation mesh"},
      {"target far off the mesh", {-10, 0, -12}, {100, 0, 100}, true,
       "SetDestination failed, no navigation mesh near (100.00, 0.00, 100.00)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared before the agent is added, so the count below covers this case alone.
    t.world.log.Clear();
    NavMeshAgent& agent = t.AddAgent("Case", c.start);
    const Vec3 before = Pos(agent);
    EXPECT_EQ(agent.IsOnNavMesh(), c.on_mesh);
    EXPECT_FALSE(agent.SetDestination(c.target));
    EXPECT_FALSE(agent.SetDestination(c.target));
    EXPECT_EQ(t.world.log.Count(c.log), 1);  // repeats stay quiet
    EXPECT_FALSE(agent.HasPath());
    EXPECT_FALSE(agent.PathPending());
    t.world.Step(25);
    // An agent on the mesh may be shifted slightly onto its surface; one that never got on the
    // mesh must not be moved at all.
    EXPECT_LT(Distance(Pos(agent), before), c.on_mesh ? 0.25f : 1e-6f);
    t.world.engine.Destroy(agent.Owner());
  }
}

// A run of failed requests from one agent is one warning, and one line with the count when it ends.
TEST_F(NavMeshAgentTest, ARunOfFailuresIsLoggedOnceAndCountedWhenItEnds) {
  NavMeshAgent& agent = t.AddAgent("Runner", {-10, 0, -12});
  t.world.log.Clear();
  // The target differs on each call, so the run is tracked by agent and not by repeated target.
  for (int i = 0; i < 25; ++i) EXPECT_FALSE(agent.SetDestination({100.0f + static_cast<float>(i), 0, 100}));
  EXPECT_EQ(t.world.log.Count("SetDestination failed"), 1);
  EXPECT_TRUE(agent.SetDestination({10, 0, -12}));
  EXPECT_EQ(t.world.log.Count("NavMeshAgent on 'Runner': SetDestination works again after 25 failures"), 1);
  // A single failure needs no count.
  EXPECT_FALSE(agent.SetDestination({100, 0, 100}));
  // This success ends a run of one, which logs no summary, so that count stays at 1. The failure
  // before it began a new run and warned again, which makes two warnings.
  EXPECT_TRUE(agent.SetDestination({10, 0, -12}));
  EXPECT_EQ(t.world.log.Count("SetDestination failed"), 2);
  EXPECT_EQ(t.world.log.Count("works again after"), 1);
}

TEST_F(NavMeshAgentTest, AnAgentSwitchedOffDoesNotMoveAndStartsAgainWithoutAPath) {
  const std::pair<const char*, std::function<void(NavMeshAgent&, bool)>> switches[] = {
      {"component", [](NavMeshAgent& a, bool on) { a.SetEnabled(on); }},
      {"object", [](NavMeshAgent& a, bool on) { a.Owner().SetActive(on); }},
  };
  for (const auto& [name, turn] : switches) {
    SCOPED_TRACE(name);
    NavMeshAgent& agent = t.AddAgent("Walker", {-15, 0, -12});
    ASSERT_TRUE(agent.SetDestination({15, 0, -12}));
    t.world.StepSeconds(1.0);
    turn(agent, false);
    const Vec3 stopped = Pos(agent);
    // One second covers about 2.7 m from standing, so this proves that the agent was in motion
    // when it was switched off.
    EXPECT_GT(stopped.x, -14.0f);
    t.world.StepSeconds(2.0);
    // Compared exactly: while switched off, nothing may write the transform, not even to let the
    // agent brake.
    EXPECT_EQ(Pos(agent), stopped);
    EXPECT_FALSE(agent.IsOnNavMesh());
    t.world.log.Clear();
    EXPECT_FALSE(agent.SetDestination({15, 0, -12}));
    EXPECT_TRUE(t.world.log.Contains("SetDestination failed, the agent is disabled"));

    turn(agent, true);
    EXPECT_TRUE(agent.IsOnNavMesh());
    // Switching on puts the agent back on the mesh where it stands, but the old destination and
    // speed are gone. Callers have to set a destination again.
    EXPECT_FALSE(agent.HasPath());
    t.world.StepSeconds(1.0);
    EXPECT_LT(Distance(Pos(agent), stopped), 1e-3f);
    t.world.engine.Destroy(agent.Owner());
  }
}

TEST_F(NavMeshAgentTest, PositionAndRotationSwitchesLeaveTheObjectAlone) {
  NavMeshAgent& agent = t.AddAgent("Ghost", {-15, 0, -12});
  // Switched off before the first step, so no step has written to the object and the exact
  // comparisons below can hold.
  agent.update_position = false;
  agent.update_rotation = false;
  ASSERT_TRUE(agent.SetDestination({15, 0, -12}));
  t.world.StepSeconds(1.0);
  EXPECT_EQ(Pos(agent), Vec3(-15, 0, -12));
  EXPECT_EQ(agent.GetTransform().Rotation(), kIdentity);
  EXPECT_GT(agent.NextPosition().x, -13.0f);
  EXPECT_GT(agent.Velocity().x, 1.0f);
  // Writing again moves the object to the agent, not the agent back to the object.
  agent.update_position = true;
  t.world.Step();
  EXPECT_LT(Distance(Pos(agent), agent.NextPosition()), 1e-4f);
  EXPECT_GT(Pos(agent).x, -13.0f);
}

TEST_F(NavMeshAgentTest, WarpAndOutsideMovesPutTheAgentWhereItIsTold) {
  NavMeshAgent& agent = t.AddAgent("Walker", {-15, 0, -12});
  ASSERT_TRUE(agent.SetDestination({15, 0, -12}));
  t.world.StepSeconds(0.5);

  // A failed warp changes nothing and keeps the path, while a successful one drops it.
  EXPECT_FALSE(agent.Warp({100, 0, 100}));
  EXPECT_TRUE(agent.HasPath());
  ASSERT_TRUE(agent.Warp({10, 0, 12}));
  EXPECT_LT(Distance(Pos(agent), Vec3(10, 0, 12)), 0.2f);
  EXPECT_FALSE(agent.HasPath());
  t.world.Step(10);
  EXPECT_LT(Distance(Pos(agent), Vec3(10, 0, 12)), 0.2f);

  // A pooled object re-spawned by game code keeps its destination from the new place.
  ASSERT_TRUE(agent.SetDestination({15, 0, 12}));
  t.world.Step();
  agent.GetTransform().SetPosition({-15, 0, 15});
  t.world.Step();
  // The agent takes over a position written to its transform from outside at the next step,
  // instead of pulling the object back.
  EXPECT_LT(Distance(agent.NextPosition(), Vec3(-15, 0, 15)), 0.3f);
  EXPECT_TRUE(agent.HasPath() || agent.PathPending());
  t.world.StepSeconds(15.0);
  EXPECT_LT(Distance(Pos(agent), Vec3(15, 0, 12)), 0.2f);
}

TEST_F(NavMeshAgentTest, StoppedAgentHoldsItsPathAndResetDropsIt) {
  NavMeshAgent& agent = t.AddAgent("Walker", {-15, 0, -12});
  ASSERT_TRUE(agent.SetDestination({15, 0, -12}));
  t.world.StepSeconds(2.0);
  agent.is_stopped = true;
  t.world.StepSeconds(1.0);  // brakes at 8 m/s^2 from 3.5 m/s well within a second
  const Vec3 held = Pos(agent);
  EXPECT_LT(Length(agent.Velocity()), 0.05f);
  t.world.StepSeconds(1.0);
  EXPECT_LT(Distance(Pos(agent), held), 0.05f);
  EXPECT_TRUE(agent.HasPath());
  agent.is_stopped = false;
  t.world.StepSeconds(1.0);
  EXPECT_GT(Pos(agent).x, held.x + 1.5f);

  agent.ResetPath();
  EXPECT_FALSE(agent.HasPath());
  // Without a path the distance is 0, whereas it is infinite while a request is pending.
  EXPECT_EQ(agent.RemainingDistance(), 0.0f);
  // ResetPath does not halt the agent on the spot, so it gets time to brake before its resting
  // place is recorded.
  t.world.StepSeconds(1.5);
  const Vec3 after = Pos(agent);
  t.world.StepSeconds(1.0);
  EXPECT_LT(Distance(Pos(agent), after), 1e-3f);
}

TEST_F(NavMeshAgentTest, UnreachableDestinationEndsAtTheClosestPoint) {
  t.AddBox("Platform", {14, 1.5f, 14}, {4, 3, 4});
  NavMeshAgent& agent = t.AddAgent("Walker", {-15, 0, -12});
  ASSERT_TRUE(agent.SetDestination({14, 3, 14}));  // on top of the platform: no way up
  t.world.StepSeconds(20.0);
  const Vec3 p = Pos(agent);
  EXPECT_NEAR(p.y, 0.0f, 0.25f);
  // The platform reaches 2 m from its centre on each axis. Less than 3 m on the larger one puts
  // the agent at its foot.
  EXPECT_LT(std::max(std::abs(p.x - 14), std::abs(p.z - 14)), 3.0f);
  EXPECT_EQ(agent.PathStatus(), NavPathStatus::Partial);
  EXPECT_LT(Length(agent.Velocity()), 1e-3f);
}

TEST(NavMeshCrowdTest, CrowdGrowsPastItsCapacityAndKeepsPaths) {
  NavMeshSettings settings = SmallNavSettings();
  // Room for two agents and five are added, so the crowd has to grow while earlier agents already
  // have requests waiting.
  settings.initial_agent_capacity = 2;
  NavTestWorld t(settings);
  t.AddGround();
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 5; ++i) {
    agents.push_back(&t.AddAgent("Walker", {-15, 0, -15 + 6.0f * static_cast<float>(i)}));
    ASSERT_TRUE(agents.back()->SetDestination({15, 0, -15 + 6.0f * static_cast<float>(i)}));
  }
  EXPECT_EQ(t.nav.AgentsOnMesh(), 5);
  t.world.StepSeconds(12.0);
  for (NavMeshAgent* a : agents) EXPECT_GT(a->GetTransform().Position().x, 14.5f);
}

TEST(NavMeshCrowdTest, AgentOfASceneIsOnTheMeshBeforeItsFirstFrame) {
  NavTestWorld t;
  t.world.engine.RegisterScene(1, "Street", [](Scene& scene) {
    GameObject& ground = scene.CreateObject("Ground");
    ground.AddComponent<NavMeshSource>().SetBox({20, 0.2f, 20});
    GameObject& walker = scene.CreateObject("Walker");
    walker.GetTransform().SetPosition({0, 0.1f, 0});
    walker.AddComponent<NavMeshAgent>();
  });
  // No step follows the load: the scene's ground must be baked and the agent placed on it by the
  // time LoadScene returns.
  t.world.engine.LoadScene(1);
  NavMeshAgent* agent = t.world.engine.FindFirst<NavMeshAgent>();
  ASSERT_NE(agent, nullptr);
  EXPECT_TRUE(agent->IsOnNavMesh());
  EXPECT_EQ(t.world.log.Count("NavMesh baked in"), 1);
}

TEST(NavMeshCrowdTest, AgentWithoutANavigationSystemSaysSo) {
  HeadlessWorld world;
  NavMeshAgent& agent = world.Create("Lost").AddComponent<NavMeshAgent>();
  EXPECT_TRUE(world.log.Contains("NavMeshAgent on 'Lost': the engine has no NavMeshSystem"));
  EXPECT_FALSE(agent.IsOnNavMesh());
  EXPECT_FALSE(agent.SetDestination({1, 0, 0}));
}

}  // namespace
}  // namespace mc::test
