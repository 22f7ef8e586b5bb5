// The navigation-agent pedestrian: walking its route, standing for the robot, the rag-doll knock-down with
// a single get-up, the fall along the bump, and the first-knock stagger of its body part.
#include <gtest/gtest.h>

#include "city/CivilianAI.h"
#include "combat/HitDetectorCivilian.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collision.h"
#include "tests/city/CityLifeTestWorld.h"

namespace mc::test {
namespace {

// The component is dereferenced unchecked, so the object passed in must carry a CivilianAI.
CivilianAI& CivilianAITestMind(GameObject& o) { return *o.GetComponent<CivilianAI>(); }

// A collision report from the robot's body, as physics delivers it.
Collision CivilianAITestTouch(GameObject& player) {
  Collision c;
  // Nothing but the touching object is set, so tests using this report cover who touched the
  // walker, not where or how hard.
  c.game_object = &player;
  return c;
}

// Arriving and being stopped differ in the agent. Within the stop distance the walker sets
// ReachedDestination and keeps its agent enabled; the robot's trigger or a knock-down disables the
// agent and leaves the flag false.
TEST(CivilianAITest, TheWalkerOrdersItsAgentArrivesAndStandsForTheRobotOrWhileDown) {
  struct Case {
    const char* name;
    float destination_ahead;  // metres along x from the walker
    bool hurdle, hit;
    bool reached, agent_on, moves;
  };
  const Case cases[] = {
      {"far destination", 8.0f, false, false, false, true, true},
      {"within the stop distance", 0.5f, false, false, true, true, false},
      {"robot in its trigger", 8.0f, true, false, false, false, false},
      {"knocked down", 8.0f, false, true, false, false, false},
  };
  // A new world for each case keeps a disabled agent or a raised hit flag from leaking into the
  // next one.
  for (const Case& c : cases) {
    CityLifeTestWorld w;
    // This is 35 m from the street at z = 10, so the robot stays out of reach and the reactions
    // come from the handler calls below.
    w.PutPlayer({0.0f, 0.0f, -25.0f});
    const auto streets = w.Street(-20.0f, 20.0f, 10.0f);
    // The points start at x = -20 and are 5 m apart, so index 2 is x = -10.
    GameObject& walker = w.Place(*StrollerTemplate(), *streets[2]);
    walker.GetComponent<WayPointNavigator>()->SetEnabled(false);  // the destination is the test's
    CivilianAI& mind = CivilianAITestMind(walker);
    // A destination at its own feet keeps the walker in place for the two settling frames. The
    // start position is read after them, so an initial shift is not counted as walking.
    mind.SetDestination(walker.GetTransform().Position());
    w.Step(2);
    const Vec3 at = walker.GetTransform().Position();
    mind.SetDestination(at + Vec3(c.destination_ahead, 0.0f, 0.0f));
    if (c.hurdle) {
      Collider& robot = *w.player.GetComponentInChildren<Collider>();
      mind.OnTriggerEnter(robot);
    }
    if (c.hit) mind.ToggleHit(at - Vec3(1.0f, 0.0f, 0.0f));
    w.StepSeconds(1.0);
    NavMeshAgent& agent = *walker.GetComponent<NavMeshAgent>();
    EXPECT_EQ(mind.ReachedDestination, c.reached) << c.name;
    EXPECT_EQ(agent.Enabled(), c.agent_on) << c.name;
    const float moved = Length(walker.GetTransform().Position() - at);
    // The knocked-down case enters neither branch: its displacement is left unasserted, since a
    // fall may move it.
    if (c.moves) {
      EXPECT_GT(moved, 0.5f) << c.name;
    } else if (!c.hit) {
      EXPECT_LT(moved, 0.05f) << c.name;
    }
  }
}

TEST(CivilianAITest, ABumpThrowsTheRagDollAwayFromTheRobot) {
  struct Case {
    Vec3 robot_offset;  // from the walker
  };
  for (const Case c : {Case{{-1.0f, 0.0f, 0.0f}}, Case{{1.0f, 0.0f, 0.0f}}, Case{{0.0f, 0.0f, 1.0f}}}) {
    CityLifeTestWorld w;
    w.PutPlayer({0.0f, 0.0f, -25.0f});
    const auto streets = w.Street(-20.0f, 20.0f, 10.0f);
    GameObject& walker = w.Place(*StrollerTemplate(), *streets[4]);
    CivilianAI& mind = CivilianAITestMind(walker);
    w.Step(2);
    const Vec3 at = walker.GetTransform().Position();
    // ToggleHit takes the position the bump came from, not a direction, so the offset is added to
    // the walker's own position.
    mind.ToggleHit(at + c.robot_offset);
    EXPECT_TRUE(mind.Hit);
    // No frame runs between ToggleHit and these checks, so the swap from model to rag-doll must
    // happen within the call itself.
    EXPECT_FALSE(mind.CharacterModel.Get()->ActiveSelf());
    ASSERT_TRUE(mind.RagDoll.Get()->ActiveSelf());
    w.StepSeconds(0.6);
    const Vec3 spine = mind.RagDoll.Get()->GetTransform().Find("Spine")->Position();
    Vec3 moved = spine - at;
    moved.y = 0.0f;
    // The offsets have length 1, so the dot product is the distance in metres travelled straight
    // away from the robot. With the robot at x = -1, a spine displaced by (1.2, 0, 0.3) gives 1.2
    // and passes; sideways drift adds nothing.
    EXPECT_GT(Dot(moved, -c.robot_offset), 0.8f) << "falls away from the robot at " << c.robot_offset.x << ","
                                                  << c.robot_offset.z;
  }
}

// The robot is parked far off, so its touch is played by hand in the order enter, stay, exit. The
// one stay report must hold the walker down until the exit report arrives.
TEST(CivilianAITest, AKnockedDownWalkerGetsUpOnceWhereItFellAndWalksOnWithoutSnappingBack) {
  CityLifeTestWorld w;
  w.PutPlayer({0.0f, 0.0f, -25.0f});
  const auto streets = w.Street(-20.0f, 20.0f, 10.0f);
  GameObject& walker = w.Place(*StrollerTemplate(), *streets[1]);
  CivilianAI& mind = CivilianAITestMind(walker);
  w.StepSeconds(1.0);
  const Vec3 at = walker.GetTransform().Position();
  mind.OnCollisionEnter(CivilianAITestTouch(w.player));
  ASSERT_TRUE(mind.Hit);
  EXPECT_TRUE(w.game.world.log.Contains("COLLISION DETECTED"));
  // Still touched by the robot, it stays down past its wake-up time.
  mind.OnCollisionStay(CivilianAITestTouch(w.player));
  w.StepSeconds(mind.WakeUpTime + 0.2);
  EXPECT_TRUE(mind.Hit);
  EXPECT_TRUE(mind.GetUpPending()) << "one call waiting, not one per frame";
  mind.OnCollisionExit(CivilianAITestTouch(w.player));
  // The exit report does not have to raise the walker at once; up to one more full wake-up time is
  // allowed. The checks after it need a standing walker, hence the assert.
  ASSERT_TRUE(w.StepUntil([&] { return !mind.Hit; }, mind.WakeUpTime + 0.5));
  EXPECT_FALSE(mind.GetUpPending());
  EXPECT_TRUE(mind.CharacterModel.Get()->ActiveSelf());
  EXPECT_FALSE(mind.RagDoll.Get()->ActiveSelf());
  const Vec3 got_up = walker.GetTransform().Position();
  EXPECT_GT(Length(got_up - at), 0.3f) << "up where the rag-doll lay, not where it was hit";
  // It walks on, and nothing pulls it back to where it got up.
  bool left = false, pulled_back = false;
  // Watching for two wake-up times, at 60 frames per second, gives a leftover second get-up time
  // to fire and show itself as a jump back.
  for (int frame = 0; frame < static_cast<int>(mind.WakeUpTime * 2.0f * 60.0f); ++frame) {
    w.Step();
    const float from_spot = Length(walker.GetTransform().Position() - got_up);
    if (from_spot > 0.3f) left = true;
    // The walker begins at distance 0, so closeness counts as a pull-back only once it has been
    // more than 0.3 m away. The gap between 0.3 and 0.1 keeps small jitter from setting the flag.
    if (left && from_spot < 0.1f) pulled_back = true;
  }
  EXPECT_TRUE(left);
  EXPECT_FALSE(pulled_back);
  EXPECT_GT(Length(walker.GetTransform().Position() - got_up), 1.5f);
  EXPECT_TRUE(walker.GetComponent<NavMeshAgent>()->Enabled());
}

TEST(CivilianAITest, TheFirstKnockOnItsBodyStaggersItOnceAndItsAnimationResumesAfterTwoSeconds) {
  CityLifeTestWorld w;
  w.PutPlayer({0.0f, 0.0f, -25.0f});
  const auto streets = w.Street(-20.0f, 20.0f, 10.0f);
  GameObject& walker = w.Place(*StrollerTemplate(), *streets[1]);
  w.Step(2);
  auto* part = walker.GetComponentInChildren<CivilianHitDetection>();
  ASSERT_NE(part, nullptr);
  HitDetectorCivilian& detector = *part->hitDetector.Get();
  Animator& animator = *walker.GetComponent<Animator>();
  part->OnCollisionEnter(CivilianAITestTouch(w.player));
  EXPECT_TRUE(detector.ColliderMutex);
  // One knock on the body part switches off the animator, the mind and the agent together, before
  // another frame runs.
  EXPECT_FALSE(animator.Enabled());
  EXPECT_FALSE(CivilianAITestMind(walker).Enabled());
  EXPECT_FALSE(walker.GetComponent<NavMeshAgent>()->Enabled());
  // The two waits bracket the two-second pause: at 1.9 s the animator must still be off, at 2.1 s
  // it must be on.
  w.StepSeconds(1.9);
  EXPECT_FALSE(animator.Enabled());
  w.StepSeconds(0.2);
  EXPECT_TRUE(animator.Enabled());
  // A second knock does nothing.
  part->OnCollisionEnter(CivilianAITestTouch(w.player));
  EXPECT_TRUE(animator.Enabled());
}

TEST(CivilianAITest, MismatchedBoneHierarchiesAreRefusedWithALogLine) {
  CityLifeTestWorld w;
  GameObject& a = w.game.engine().CreateObject("Model");
  GameObject& b = w.game.engine().CreateObject("Doll");
  w.game.engine().CreateObject("Bone", &a.GetTransform());
  w.game.engine().CreateObject("Bone", &a.GetTransform());
  GameObject& lone = w.game.engine().CreateObject("Bone", &b.GetTransform());
  // The distinctive position makes a partial copy visible: with two bones against one, the refusal
  // must come before the first bone is written.
  lone.GetTransform().SetLocalPosition({5.0f, 0.0f, 0.0f});
  CivilianAI& mind = w.game.engine().CreateObject("Walker").AddComponent<CivilianAI>();
  EXPECT_FALSE(mind.CopyTransformData(a.GetTransform(), b.GetTransform(), Vec3(0.0f)));
  EXPECT_TRUE(w.game.world.log.Contains("-RAGDOLL AND CHARACTER BONES NUMBER MISMATCH-"));
  EXPECT_EQ(lone.GetTransform().LocalPosition(), Vec3(5.0f, 0.0f, 0.0f));
}

}  // namespace
}  // namespace mc::test

namespace mc::test {
namespace {

TEST(CivilianAITest, TheRobotWalkingIntoAStrollerKnocksItDown) {
  CityLifeTestWorld w;
  w.PutPlayer({0.0f, 0.0f, -25.0f});
  const auto streets = w.Street(-20.0f, 20.0f, 10.0f);
  GameObject& walker = w.Place(*StrollerTemplate(), *streets[2]);
  CivilianAI& mind = *walker.GetComponent<CivilianAI>();
  w.StepSeconds(0.5);
  const Vec3 at = walker.GetTransform().Position();
  // The robot stands just beside it and walks into it.
  w.PutPlayer(at + Vec3(0.0f, 0.0f, -3.0f));
  // Here the knock-down has to come from input, movement and physics together; no handler is
  // called directly. The axis stays pressed until it is set back to zero after the wait.
  w.game.engine().Input().SetAxis("Vertical", 1.0f);
  const bool down = w.StepUntil([&] { return mind.Hit; }, 3.0);
  w.game.engine().Input().SetAxis("Vertical", 0.0f);
  EXPECT_TRUE(down);
}

}  // namespace
}  // namespace mc::test
