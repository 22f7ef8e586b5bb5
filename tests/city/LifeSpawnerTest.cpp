// Routes, the kinematic mover and the population spawner, on small routes in a bare headless world.
#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "city/CharacterNavigationController.h"
#include "city/CivilianHealth.h"
#include "city/LifeSpawner.h"
#include "city/Resetter.h"
#include "city/WayPoint.h"
#include "city/WayPointNavigator.h"
#include "content/city/CityLife.h"
#include "platform/runtime/Template.h"
#include "tests/support/HeadlessWorld.h"

namespace mc::test {
namespace {

// A member that walks its route, dies and comes back: the pieces the spawner and the resetter touch.
std::shared_ptr<const Template> LifeTestMember() {
  // Built once and shared by the tests; the function inside runs for each copy, so members share
  // no components.
  static const auto t = std::make_shared<const Template>(Template{"Member", [](GameObject& root) {
    root.SetTag("NPC");
    auto& mover = root.AddComponent<CharacterNavigationController>();
    mover.MovementSpeed = 1.0f;
    root.AddComponent<WayPointNavigator>();
    root.AddComponent<CivilianHealth>();
    root.AddComponent<Resetter>();
  }});
  return t;
}

// Lays a straight route along X and puts a spawner on it. The spawner's fields are filled here,
// before a test's first step, since that is when spawning starts. The world is held by reference
// and must outlive this object.
struct LifeTestRoute {
  explicit LifeTestRoute(HeadlessWorld& w, int points, int members, float spacing = 10.0f)
      : world(w), route(w.Create("Route")), area(w.Create("Area")) {
    std::vector<Vec3> at;
    for (int i = 0; i < points; ++i) at.push_back({spacing * static_cast<float>(i), 0.0f, 0.0f});
    objects = LayRoute(*w.engine.ActiveScene(), route, at, 2.0f);
    spawner = &route.AddComponent<LifeSpawner>();
    spawner->Traffic = {LifeTestMember()};
    spawner->NumberToSpawn = members;
    spawner->SpawnTime = 2.0f;
    spawner->SpawnerObject = area.GetRef();
  }
  int PointIndexOf(GameObject& member) const {
    WayPoint* at = member.GetComponent<WayPointNavigator>()->CurrentWayPoint.Get();
    for (size_t i = 0; i < objects.size(); ++i)
      if (objects[i]->GetComponent<WayPoint>() == at) return static_cast<int>(i);
    return -1;
  }
  // Counts members that still exist and are active together with their parents; a member that was
  // switched off stays in Members() but is not counted.
  int ActiveMembers() const {
    return static_cast<int>(std::count_if(spawner->Members().begin(), spawner->Members().end(),
                                          [](const Ref<GameObject>& m) { return m && m.Get()->ActiveInHierarchy(); }));
  }
  HeadlessWorld& world;
  GameObject& route;
  GameObject& area;
  std::vector<GameObject*> objects;
  LifeSpawner* spawner = nullptr;
};

TEST(LifeSpawnerTest, ElevenMembersOnTwelvePointsTakeEveryPointButTheLastOnePerFrame) {
  HeadlessWorld world;
  LifeTestRoute r(world, 12, 11);
  std::vector<size_t> created;
  // Three frames more than the eleven members need, so an extra member would show in the size
  // check.
  for (int frame = 0; frame < 14; ++frame) {
    world.Step();
    // Sizes are unsigned, so if the list ever shrank, the difference below would wrap to a huge
    // number and fail the check too.
    created.push_back(r.spawner->Members().size());
  }
  // One member per frame, never two at once.
  for (size_t i = 1; i < created.size(); ++i) EXPECT_LE(created[i] - created[i - 1], 1u) << i;
  ASSERT_EQ(r.spawner->Members().size(), 11u);
  // The set drops duplicates: eleven entries left means that no two members drew the same point.
  std::set<int> taken(r.spawner->NumberList.begin(), r.spawner->NumberList.end());
  EXPECT_EQ(taken.size(), 11u) << "every member on its own point";
  EXPECT_EQ(taken.count(11), 0u) << "the last point is never drawn";
  for (const Ref<GameObject>& m : r.spawner->Members()) {
    // Members hang under the area object, not under the route that carries the spawner.
    EXPECT_EQ(m.Get()->GetTransform().Parent(), &r.area.GetTransform());
    EXPECT_NE(m.Get()->GetComponent<LifeParent>(), nullptr);
  }
}

TEST(LifeSpawnerTest, MoreMembersThanARouteCanTakeAreCappedWithALogLine) {
  struct Case {
    int points, members, expected;
  };
  // The limit is one less than the points, as the last point is not drawn: 5 points take 4
  // members, and 1 point or none takes nobody.
  for (const Case& c : {Case{5, 9, 4}, Case{1, 3, 0}, Case{0, 2, 0}}) {
    HeadlessWorld world;
    LifeTestRoute r(world, c.points, c.members);
    world.Step(12);  // would hang here without the cap
    EXPECT_EQ(static_cast<int>(r.spawner->Members().size()), c.expected) << c.points << " points";
    // The spawner writes the lowered number back into its own field, so later reads see the cap
    // and not the request.
    EXPECT_EQ(r.spawner->NumberToSpawn, c.expected);
    EXPECT_TRUE(world.log.Contains("do not fit a route")) << c.points << " points";
  }
}

TEST(LifeSpawnerTest, OnlyTheLastLossBringsTheWholePopulationBackAfterTheSpawnTimeOnePerFrame) {
  HeadlessWorld world;
  LifeTestRoute r(world, 12, 11);
  world.Step(14);
  std::vector<GameObject*> members;
  // Plain pointers are enough, because the same objects come back: a lost member is switched off
  // and later reused, not destroyed.
  for (const Ref<GameObject>& m : r.spawner->Members()) members.push_back(m.Get());
  ASSERT_EQ(members.size(), 11u);
  for (int i = 0; i < 10; ++i) {
    // Dying and going inactive are two steps: Die alone does not take the member out of
    // ActiveMembers in this test, so it is switched off by hand.
    members[static_cast<size_t>(i)]->GetComponent<CivilianHealth>()->Die();
    members[static_cast<size_t>(i)]->SetActive(false);
  }
  // A loss reported twice counts once.
  r.spawner->RegisterTrafficLoss(*members[0]);
  EXPECT_EQ(r.spawner->TrafficLoss, 10);
  // Well over twice the SpawnTime of 2 s, so only the one survivor can be holding the others back.
  world.StepSeconds(5.0);
  EXPECT_EQ(r.ActiveMembers(), 1) << "ten of eleven lost re-creates nobody";

  members[10]->GetComponent<CivilianHealth>()->Die();
  members[10]->SetActive(false);
  EXPECT_EQ(r.spawner->TrafficLoss, 11);
  // The wait runs from the eleventh loss, and 1.9 s is still short of 2 s.
  world.StepSeconds(1.9);
  EXPECT_EQ(r.ActiveMembers(), 0) << "nobody before SpawnTime";
  std::vector<int> active;
  // The frame limit ends the loop if members fail to return; the assertion after it then reports
  // the failure.
  for (int frame = 0; frame < 30 && r.ActiveMembers() < 11; ++frame) {
    world.Step();
    active.push_back(r.ActiveMembers());
  }
  ASSERT_EQ(r.ActiveMembers(), 11);
  for (size_t i = 1; i < active.size(); ++i) EXPECT_LE(active[i] - active[i - 1], 1) << "one per frame";
  for (GameObject* m : members) EXPECT_FALSE(m->GetComponent<CivilianHealth>()->IsDead);
  const std::set<int> taken(r.spawner->NumberList.begin(), r.spawner->NumberList.end());
  // The points are drawn under the same rule as at the first filling: all different, and never the
  // last.
  EXPECT_EQ(taken.size(), 11u);
  EXPECT_EQ(taken.count(11), 0u);
  // Back at their points, they walk on.
  const Vec3 before = members[0]->GetTransform().Position();
  world.Step(30);
  EXPECT_GT(Length(members[0]->GetTransform().Position() - before), 0.2f);
  // Both the count and the list of lost members must be empty again, or the next round of losses
  // would start from stale numbers.
  EXPECT_EQ(r.spawner->TrafficLoss, 0);
  EXPECT_TRUE(r.spawner->PoolContainerList.empty());
}

// The member has no spawner above it to report to. Its death must still go through; just the
// report turns into a log line.
TEST(LifeSpawnerTest, AMemberWithoutASpawnerIsLoggedNotCounted) {
  HeadlessWorld world;
  GameObject& lonely = world.Create("Lonely");
  lonely.SetTag("NPC");
  CivilianHealth& health = lonely.AddComponent<CivilianHealth>();
  world.Step();
  health.Die();
  EXPECT_TRUE(health.IsDead);
  EXPECT_TRUE(world.log.Contains("without a spawner"));
}

TEST(CharacterNavigationControllerTest, BrakesPullAwayAtTheStartingSpeedForTheCountdownThenCruise) {
  // Frames of 0.02 s, the same figure that turns distance into speed below: 0.06 m in a frame is 3
  // m/s.
  HeadlessWorld world(0.02f);
  GameObject& o = world.Create("Car");
  auto& mover = o.AddComponent<CharacterNavigationController>();
  mover.StartingSpeed = 2.0f;
  mover.MovementSpeed = 10.0f;
  mover.StopToMaxSpeedAccelaerationDelay = 30;
  // No turning is needed, as the mover already faces +Z and its destination lies straight ahead.
  mover.RotationSpeed = 0.0f;
  mover.StopDistance = 0.5f;
  world.Step();
  // Far out of reach: the 40 frames cover about 1.8 + 2 = 3.8 m, so arrival cannot disturb the
  // speeds.
  mover.SetDestination(0.0f, 0.0f, 1000.0f);
  mover.Brakes();
  std::vector<float> speeds;
  for (int frame = 0; frame < 40; ++frame) {
    const float before = o.GetTransform().Position().z;
    world.Step();
    speeds.push_back((o.GetTransform().Position().z - before) / 0.02f);
  }
  // The countdown is in frames, not seconds: 30 frames at the low speed, then MovementSpeed from
  // the next one. With a StartingSpeed of 2 the measured speed is 3, not 2.
  for (int frame = 0; frame < 30; ++frame) EXPECT_NEAR(speeds[static_cast<size_t>(frame)], 3.0f, 1e-3f) << frame;
  for (int frame = 30; frame < 40; ++frame) EXPECT_NEAR(speeds[static_cast<size_t>(frame)], 10.0f, 1e-3f) << frame;
  EXPECT_FALSE(mover.Stopped);

  // A hurdle, or no power, holds it where it is; RestartPower clears both.
  mover.HurdleAhead = true;
  const Vec3 held = o.GetTransform().Position();
  world.Step(5);
  EXPECT_EQ(o.GetTransform().Position(), held);
  // The hurdle is cleared before the power goes, so the second standstill can come from KillPower
  // alone.
  mover.HurdleAhead = false;
  mover.KillPower();
  world.Step(5);
  EXPECT_EQ(o.GetTransform().Position(), held);
  mover.RestartPower();
  world.Step();
  EXPECT_GT(o.GetTransform().Position().z, held.z);
}

// The chain is a ring: walking backward from point 0 leads to point 3.
TEST(WayPointNavigatorTest, DirectionOneWalksTheChainBackwardAndZeroForward) {
  for (int direction : {0, 1}) {
    HeadlessWorld world(0.05f);
    GameObject& route = world.Create("Route");
    const std::vector<GameObject*> points =
        LayRoute(*world.engine.ActiveScene(), route, {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, 0.0f);
    GameObject& walker = world.Create("Walker");
    // About 2.8 m from point 0, so the walker must first reach it before it moves on to a
    // neighbour.
    walker.GetTransform().SetPosition({-2.0f, 0.0f, -2.0f});
    auto& mover = walker.AddComponent<CharacterNavigationController>();
    mover.MovementSpeed = 5.0f;
    mover.RotationSpeed = 3600.0f;
    // At 5 m/s a frame of 0.05 s covers 0.25 m, less than this distance, so the walker cannot step
    // over a point unnoticed.
    mover.StopDistance = 0.5f;
    auto& navigator = walker.AddComponent<WayPointNavigator>();
    navigator.Direction = direction;
    navigator.CurrentWayPoint = RefOf(*points[0]->GetComponent<WayPoint>());
    std::vector<WayPoint*> visited;
    // 400 frames are up to 100 m, far more than the legs need; the limit keeps a stuck walker from
    // looping forever.
    for (int frame = 0; frame < 400 && visited.size() < 4; ++frame) {
      world.Step();
      WayPoint* now = navigator.CurrentWayPoint.Get();
      // Notes a point just when it changes, so the list is the order of targets and not one entry
      // per frame.
      if (visited.empty() || visited.back() != now) visited.push_back(now);
    }
    ASSERT_GE(visited.size(), 4u);
    // Forward: 0, 1, 2, 3. Backward: 0, 3, 2, 1.
    const int order[2][4] = {{0, 1, 2, 3}, {0, 3, 2, 1}};
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(visited[static_cast<size_t>(i)], points[static_cast<size_t>(order[direction][i])]->GetComponent<WayPoint>())
          << "direction " << direction << " step " << i;
  }
}

// With a Width of 4 the middle half is 2 m wide, so X runs from 4 to 6 around the point at 5.
// Across the lane means that Z must not move.
TEST(WayPointTest, LanePointsSpreadOverTheMiddleHalfOfTheLaneAcrossItsDirection) {
  HeadlessWorld world;
  GameObject& o = world.Create("Point");
  o.GetTransform().SetPosition({5.0f, 0.0f, 5.0f});  // facing +Z: across is X
  WayPoint& point = o.AddComponent<WayPoint>();
  point.Width = 4.0f;
  float lo = 1e9f, hi = -1e9f;
  // If the draws are evenly spread, about a tenth of them fall in each 0.2 m edge band, so 400
  // draws make a miss practically impossible.
  for (int i = 0; i < 400; ++i) {
    const Vec3 p = point.GetPosition();
    EXPECT_FLOAT_EQ(p.z, 5.0f);
    lo = std::min(lo, p.x);
    hi = std::max(hi, p.x);
  }
  EXPECT_GE(lo, 4.0f);
  EXPECT_LE(hi, 6.0f);
  EXPECT_LT(lo, 4.2f) << "both edges of the half lane are reached";
  EXPECT_GT(hi, 5.8f);
}

// The single point has neither neighbours nor branches, and the member is told to branch, so it
// has nowhere to go on arrival.
TEST(WayPointNavigatorTest, AMissingNeighbourOrEmptyBranchesStopsTheMemberWithOneLogLine) {
  HeadlessWorld world(0.05f);
  GameObject& a = world.Create("A");
  WayPoint& end = a.AddComponent<WayPoint>();
  GameObject& walker = world.Create("Walker");
  walker.GetTransform().SetPosition({0.0f, 0.0f, -3.0f});
  auto& mover = walker.AddComponent<CharacterNavigationController>();
  mover.MovementSpeed = 5.0f;
  mover.RotationSpeed = 3600.0f;
  auto& navigator = walker.AddComponent<WayPointNavigator>();
  navigator.ShouldBranch = true;
  navigator.CurrentWayPoint = RefOf(end);
  // At 0.25 m a frame the 3 m take about 12 frames; the many frames left show that the line is not
  // logged again while it stands there.
  world.Step(60);
  EXPECT_EQ(world.log.Count("without branches"), 1);
  EXPECT_EQ(navigator.CurrentWayPoint.Get(), &end);
}


TEST(WayPointNavigatorTest, ABranchingMemberLeavesItsRouteAtACrossingButNeverByTheLastBranch) {
  HeadlessWorld world(0.05f);
  GameObject& home = world.Create("Home");
  GameObject& side = world.Create("Side");
  const auto own = LayRoute(*world.engine.ActiveScene(), home, {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, 0.0f);
  const auto other = LayRoute(*world.engine.ActiveScene(), side, {{20, 0, 0}, {30, 0, 0}, {30, 0, -10}}, 0.0f);
  WayPoint& crossing = *own[1]->GetComponent<WayPoint>();
  WayPoint& turn = *other[0]->GetComponent<WayPoint>();
  // Two entries: the first is always taken, the last never.
  crossing.Branches = {RefOf(turn), RefOf(crossing)};
  // The other points branch to themselves. Since a member steps on from the branch it took, this
  // keeps it on its route and avoids the log line for empty branches.
  for (GameObject* o : own)
    if (WayPoint* p = o->GetComponent<WayPoint>(); p->Branches.empty()) p->Branches = {RefOf(*p)};
  for (GameObject* o : other) o->GetComponent<WayPoint>()->Branches = {RefOf(*o->GetComponent<WayPoint>())};
  GameObject& car = world.Create("Car");
  car.GetTransform().SetPosition({-2.0f, 0.0f, -2.0f});
  auto& mover = car.AddComponent<CharacterNavigationController>();
  mover.MovementSpeed = 8.0f;
  mover.RotationSpeed = 3600.0f;
  mover.StopDistance = 0.5f;
  auto& navigator = car.AddComponent<WayPointNavigator>();
  navigator.ShouldBranch = true;
  navigator.CurrentWayPoint = RefOf(*own[0]->GetComponent<WayPoint>());
  std::vector<WayPoint*> visited;
  for (int frame = 0; frame < 200 && visited.size() < 4; ++frame) {
    world.Step();
    WayPoint* now = navigator.CurrentWayPoint.Get();
    if (visited.empty() || visited.back() != now) visited.push_back(now);
  }
  // Three entries are enough, as the checks below read no further than the third.
  ASSERT_GE(visited.size(), 3u);
  EXPECT_EQ(visited[1], &crossing);
  // From the crossing it steps on from the branch it took: the side route's next point.
  EXPECT_EQ(visited[2], other[1]->GetComponent<WayPoint>());
  EXPECT_EQ(world.log.Count("without branches"), 0);
}

}  // namespace
}  // namespace mc::test
