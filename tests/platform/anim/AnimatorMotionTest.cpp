// Root motion (deltas, blend weights, who applies it) and bone poses from clip tracks.
#include "tests/platform/anim/AnimTestSupport.h"

namespace mc::test {
namespace {

// A single looping state whose clip moves the root at a constant velocity per second and turns it
// in degrees per second, so expected values are simply rate times time.
std::shared_ptr<AnimatorController> Walker(const Vec3& velocity, float turn = 0.0f) {
  auto walk = Clip("walk");
  walk->SetRootVelocity(velocity).SetTurnRate(turn);
  auto c = AnimatorController::Create("Walker");
  c->AddLayer("Base").AddState("Walk", walk);
  return c;
}

TEST(AnimatorMotion, AppliedRootMotionSumsToClipSpeedTimesTime) {
  AnimWorld world;
  Animator& a = world.Animate(Walker(Vec3(0, 0, 1.5f)));
  // Root motion is given in the object's own axes. Turned by 90 degrees about Y, its forward Z
  // points along world X, so 1.5 m/s for 2 s ends at x = 3.
  a.GetTransform().SetRotation(Euler(0, 90, 0));  // facing +X
  world.StepSeconds(2.0);
  const Vec3 p = a.GetTransform().Position();
  EXPECT_NEAR(p.x, 3.0f, 1e-4f);
  EXPECT_NEAR(p.z, 0.0f, 1e-4f);
  // The delta covers the last pass only, 1.5 * 0.125 = 0.1875, and is already in world axes. The
  // velocity is the same motion per second.
  EXPECT_NEAR(a.DeltaPosition().x, 1.5f * 0.125f, 1e-5f);
  EXPECT_NEAR(a.Velocity().x, 1.5f, 1e-4f);
}

TEST(AnimatorMotion, TurnRateTurnsTheObject) {
  AnimWorld world;
  Animator& a = world.Animate(Walker(Vec3(0.0f), 45.0f));
  world.StepSeconds(2.0);
  EXPECT_NEAR(a.GetTransform().EulerAngles().y, 90.0f, 1e-2f);
  // The angular velocity is in degrees per second, like the clip's turn rate: 45 for 2 s gives the
  // 90 degrees above.
  EXPECT_NEAR(a.AngularVelocity().y, 45.0f, 1e-2f);
}

TEST(AnimatorMotion, BlendTreeMotionIsWeightedByTheBlend) {
  struct Case {
    float move;
    float speed;  // m/s
  };
  // At 0.25 the speed is 0.75 * 1 + 0.25 * 3 = 1.5. A value of 1.5 lies beyond the last child's
  // threshold and is held there, so the speed stays at run's 3 and is not extrapolated.
  const Case cases[] = {{0.0f, 1.0f}, {0.25f, 1.5f}, {1.0f, 3.0f}, {1.5f, 3.0f}};
  for (const Case& k : cases) {
    AnimWorld world;
    auto walk = Clip("walk");
    walk->SetRootVelocity(Vec3(0, 0, 1));
    auto run = Clip("run");
    run->SetRootVelocity(Vec3(0, 0, 3));
    auto tree = BlendTree::Create1D("moveAmount");
    tree->AddChild(walk, 0.0f).AddChild(run, 1.0f);
    auto c = AnimatorController::Create("Blend");
    c->AddFloat("moveAmount", k.move);
    c->AddLayer("Base").AddState("Move", tree);
    Animator& a = world.Animate(c);
    world.StepSeconds(2.0);
    EXPECT_NEAR(a.GetTransform().Position().z, 2.0f * k.speed, 1e-4f) << k.move;
  }
}

// Sums what it is told inside the hook, and moves nothing itself.
class MotionReader : public Component {
 public:
  void OnRootMotion() override {
    // The result is used without a null check because the hook is called on behalf of an Animator
    // on the same object.
    Animator* a = GetComponent<Animator>();
    sum += a->DeltaPosition();
    last_velocity = a->Velocity();
    ++calls;
    if (tally) ++*tally;
  }
  Vec3 sum{0.0f};
  Vec3 last_velocity{0.0f};
  int calls = 0;
  int* tally = nullptr;  // outlives the reader, for a test that destroys it
};

TEST(AnimatorMotion, AComponentThatOverridesTheHookTakesTheMotionOver) {
  AnimWorld world;
  GameObject& robot = world.Create("robot");
  MotionReader& reader = robot.AddComponent<MotionReader>();
  robot.AddComponent<Animator>(Walker(Vec3(0, 0, 2)));
  world.StepSeconds(1.0);
  // One call per pass: 1 s is eight passes, each reporting 2 * 0.125 = 0.25, which add up to the
  // 2.0 below.
  EXPECT_EQ(reader.calls, 8);
  EXPECT_NEAR(reader.sum.z, 2.0f, 1e-5f);
  EXPECT_NEAR(reader.last_velocity.z, 2.0f, 1e-4f);
  // An enabled override is enough to stop the animator from applying the motion, whether or not
  // the override moves anything.
  EXPECT_EQ(robot.GetTransform().Position(), Vec3(0.0f));

  // A disabled reader does not count: the animator moves the object again.
  reader.SetEnabled(false);
  world.StepSeconds(1.0);
  EXPECT_EQ(reader.calls, 8);
  // The position is 2 and not 4: motion reported while the reader was in charge is not saved up
  // and applied later.
  EXPECT_NEAR(robot.GetTransform().Position().z, 2.0f, 1e-4f);
}

// The hook follows the object's components as they come and go, also when one leaves and another joins
// between two passes.
TEST(AnimatorMotion, TheHookReachesComponentsAddedLaterAndNotThoseDestroyed) {
  AnimWorld world;
  GameObject& robot = world.Create("robot");
  robot.AddComponent<Animator>(Walker(Vec3(0, 0, 2)));
  world.Step(2);
  // Two passes of 0.25 each. The later checks compare with this value to tell who was moving the
  // object.
  const float walked = robot.GetTransform().Position().z;
  EXPECT_NEAR(walked, 0.5f, 1e-5f);

  int first_calls = 0;
  MotionReader& first = robot.AddComponent<MotionReader>();
  first.tally = &first_calls;
  world.Step(2);
  EXPECT_EQ(first_calls, 2);
  // An exact comparison, since the animator must not have written even a tiny motion while the
  // reader was there.
  EXPECT_EQ(robot.GetTransform().Position().z, walked);

  world.engine.Destroy(first);
  world.Step();  // out of the hook at once, out of the list (and freed) at the end of this frame
  EXPECT_EQ(first_calls, 2);
  const float walked_again = robot.GetTransform().Position().z;
  // The animator takes over in the very pass that follows Destroy, hence one step of 0.25,
  // although the component is still in the list during that pass.
  EXPECT_NEAR(walked_again, walked + 0.25f, 1e-5f);
  // The last pass still had the first reader in the component list and the next one has this
  // reader in its place. The number of components is the same in both, so a change noticed by
  // count alone would be missed.
  MotionReader& second = robot.AddComponent<MotionReader>();
  world.Step(2);
  EXPECT_EQ(second.calls, 2);
  EXPECT_EQ(robot.GetTransform().Position().z, walked_again);

  world.engine.Destroy(second);
  world.Step(2);
  EXPECT_NEAR(robot.GetTransform().Position().z, walked_again + 0.5f, 1e-5f);  // the animator moves it again
}

TEST(AnimatorMotion, WithoutApplyRootMotionNothingMovesButTheDeltaIsReported) {
  AnimWorld world;
  Animator& a = world.Animate(Walker(Vec3(0, 0, 2)));
  a.SetApplyRootMotion(false);
  world.StepSeconds(1.0);
  EXPECT_EQ(a.GetTransform().Position(), Vec3(0.0f));
  // The delta of the last pass, 2 * 0.125, is computed as usual; only applying it to the transform
  // is switched off.
  EXPECT_NEAR(a.DeltaPosition().z, 0.25f, 1e-6f);
}

// Adds up the deltas through a pointer because each animator has its own behaviour objects, which
// the test does not hold. The float must outlive the world that runs the passes.
class MoveCounter : public StateMachineBehaviour {
 public:
  explicit MoveCounter(float* sum) : sum_(sum) {}
  void OnStateMove(Animator& a, const AnimatorStateInfo&, int) override { *sum_ += a.DeltaPosition().z; }

 private:
  float* sum_;
};

TEST(AnimatorMotion, StateMoveCallsSeeThePassDelta) {
  float sum = 0.0f;
  AnimWorld world;
  auto c = Walker(Vec3(0, 0, 4));
  c->Layers()[0].states[0].AddBehaviour<MoveCounter>(&sum);
  world.Animate(c);
  world.StepSeconds(0.5);
  // Four passes of 4 * 0.125 = 0.5 each. A call that still saw the previous pass's delta would
  // miss one of them.
  EXPECT_NEAR(sum, 2.0f, 1e-5f);
}

// ---- bones ----------------------------------------------------------------------------------------

struct Rig {
  GameObject* root;
  Transform* shoulder;
  Transform* hand;
  Transform* head;
};

// Builds robot > Hips, with LeftShoulder > LeftHand and Head below Hips. The names matter because
// the clip tracks find their bones by them. Hips stays at the origin, so the shoulder's local
// position is also its world position and the hand rests at (0.2, 0.8, 0).
Rig BuildRig(AnimWorld& world) {
  GameObject& root = world.Create("robot");
  GameObject& hips = world.engine.CreateObject("Hips", &root.GetTransform());
  GameObject& shoulder = world.engine.CreateObject("LeftShoulder", &hips.GetTransform());
  shoulder.GetTransform().SetLocalPosition(Vec3(0.2f, 1.4f, 0));
  GameObject& hand = world.engine.CreateObject("LeftHand", &shoulder.GetTransform());
  hand.GetTransform().SetLocalPosition(Vec3(0, -0.6f, 0));
  GameObject& head = world.engine.CreateObject("Head", &hips.GetTransform());
  head.GetTransform().SetLocalPosition(Vec3(0, 1.7f, 0));
  return {&root, &shoulder.GetTransform(), &hand.GetTransform(), &head.GetTransform()};
}

std::shared_ptr<AnimatorController> ArmController() {
  // Not looping, so that the time 1.0 shows the final pose instead of wrapping round to the first.
  auto raise = Clip("raise", 1.0f, false);
  // Lifts the arm forward: -90 degrees about X over the clip.
  raise->SetBoneRotation("LeftShoulder", AnimationCurve::Linear(0, 0, 1, -90), AnimationCurve{}, AnimationCurve{});
  raise->SetBonePosition("Head", AnimationCurve{}, AnimationCurve::Linear(0, 1.7f, 1, 1.5f), AnimationCurve{});
  // The rig has no such bone. The track is here to check that it is reported and that the other
  // tracks still work.
  raise->SetBoneRotation("Tail", AnimationCurve{}, AnimationCurve{}, AnimationCurve{});
  auto c = AnimatorController::Create("Arm");
  auto& base = c->AddLayer("Base");
  base.AddState("Idle", Clip("idle"));
  base.AddState("Raise", raise);
  return c;
}

TEST(AnimatorMotion, BoneTracksPoseNamedBonesAndTheRestPoseReturns) {
  AnimWorld world;
  Rig rig = BuildRig(world);
  Animator& a = rig.root->AddComponent<Animator>(ArmController());
  // Read before any pass, while the bones are still as BuildRig placed them.
  const Vec3 hand_at_rest = rig.hand->Position();
  a.Play("Raise");
  world.StepSeconds(1.0);
  EXPECT_LT(Angle(rig.shoulder->LocalRotation(), Euler(-90, 0, 0)), 0.01f);
  // The hand hangs 0.6 below the shoulder at rest and points forward once raised.
  EXPECT_NEAR(Distance(rig.hand->Position(), Vec3(0.2f, 1.4f, 0.6f)), 0.0f, 1e-4f);
  EXPECT_NEAR(rig.head->LocalPosition().y, 1.5f, 1e-5f);
  EXPECT_EQ(a.GetBoneTransform(HumanBone::LeftShoulder), rig.shoulder);
  // Eight passes have run, but the missing bone is logged once and not in each of them.
  EXPECT_EQ(world.log.Count("no bone \"Tail\" under the object"), 1);

  // Idle has no bone tracks, so fading to it means fading to the rest pose. Raise holds its last
  // pose meanwhile, which makes the half-way angle the middle of -90 and 0.
  a.CrossFadeInFixedTime("Idle", 1.0f);
  world.StepSeconds(0.5);  // half way: the pose is half way too
  EXPECT_LT(Angle(rig.shoulder->LocalRotation(), Euler(-45, 0, 0)), 0.01f);
  world.StepSeconds(0.5);
  EXPECT_LT(Angle(rig.shoulder->LocalRotation(), kIdentity), 0.01f);
  EXPECT_NEAR(Distance(rig.hand->Position(), hand_at_rest), 0.0f, 1e-4f);
}

// A bone taken from under the object stays the animator's; once destroyed it is left alone, and so is one
// destroyed while still under the object.
TEST(AnimatorMotion, BonesMovedAwayOrDestroyedAreHandledAsTheirHandlesSay) {
  AnimWorld world;
  Rig rig = BuildRig(world);
  Animator& a = rig.root->AddComponent<Animator>(ArmController());
  a.Play("Raise");
  world.Step(2);
  GameObject& elsewhere = world.Create("elsewhere");
  // The shoulder is no longer below the robot, so a search by name from the root would not find
  // it. The two passes after this bring the clip to 0.5, and 0.5 * -90 = -45 shows the animator
  // still writes to it.
  rig.shoulder->SetParent(&elsewhere.GetTransform(), false);
  world.Step(2);
  EXPECT_LT(Angle(rig.shoulder->LocalRotation(), Euler(-45, 0, 0)), 0.01f);  // still posed
  // This takes the shoulder along as a child of the destroyed object, so neither it nor the head
  // may be used through the rig from here on.
  world.engine.DestroyImmediate(elsewhere);
  world.engine.DestroyImmediate(rig.head->Owner());
  world.Step(4);
  EXPECT_TRUE(a.Enabled());
  // Eight passes in all give exactly 1.0: the animator kept running after two of its bones were
  // gone.
  EXPECT_EQ(a.GetCurrentStateInfo(0).normalized_time, 1.0f);
}

TEST(AnimatorMotion, AnUpperLayerOverridesTheBonesItPosesByItsWeight) {
  AnimWorld world;
  Rig rig = BuildRig(world);
  auto c = ArmController();
  auto& upper = c->AddLayer("Upper", 0.5f);
  auto aim = Clip("aim");
  // A constant curve keeps the pose the same at any time, so the angle depends on the layer weight
  // alone.
  aim->SetBoneRotation("LeftShoulder", AnimationCurve::Constant(-60), AnimationCurve{}, AnimationCurve{});
  upper.AddState("Aim", aim);
  Animator& a = rig.root->AddComponent<Animator>(c);
  world.Step();
  // The base layer's Idle leaves the shoulder at rest, so half the weight gives half of -60. At
  // full weight the upper layer replaces the lower pose completely.
  EXPECT_LT(Angle(rig.shoulder->LocalRotation(), Euler(-30, 0, 0)), 0.01f);
  EXPECT_NEAR(rig.head->LocalPosition().y, 1.7f, 1e-5f);  // not posed by the upper layer
  a.SetLayerWeight(1, 1.0f);
  world.Step();
  EXPECT_LT(Angle(rig.shoulder->LocalRotation(), Euler(-60, 0, 0)), 0.01f);
}

}  // namespace
}  // namespace mc::test
