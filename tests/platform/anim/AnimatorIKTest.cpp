// The IK stage: OnIK hooks per layer, goal weights per pass, two-bone limbs, look-at and missing bones.
#include "tests/platform/anim/AnimTestSupport.h"

namespace mc::test {
namespace {

// Sets the right-hand goal (and optionally the look-at) in every IK call while armed.
class Aimer : public Component {
 public:
  explicit Aimer(Journal* j) : journal(j) {}
  void OnRootMotion() override { journal->Add("root motion"); }
  void OnIK(int layer) override {
    journal->Add("ik " + std::to_string(layer));
    // The call is noted before this check, so a disarmed Aimer still shows the order of hooks. It
    // then sets no weights, which is how the tests let the limb go.
    if (!armed) return;
    // Looked up at call time, so the Aimer can be added before the Animator, as the tests do.
    Animator* a = GetComponent<Animator>();
    a->SetIKPosition(AvatarIKGoal::RightHand, goal);
    a->SetIKPositionWeight(AvatarIKGoal::RightHand, weight);
    a->SetIKRotation(AvatarIKGoal::RightHand, goal_rotation);
    a->SetIKRotationWeight(AvatarIKGoal::RightHand, rotation_weight);
    if (look) {
      a->SetLookAtPosition(look_target);
      a->SetLookAtWeight(1.0f, 0.0f, 1.0f, 1.0f, clamp);
    }
  }
  Journal* journal;
  bool armed = true;
  Vec3 goal{0.0f};
  float weight = 1.0f;
  // Identity, and without effect while rotation_weight stays at 0.
  Quat goal_rotation{1, 0, 0, 0};
  float rotation_weight = 0.0f;
  bool look = false;
  Vec3 look_target{0.0f};
  // 0 lets the head turn all the way round; 1 stops it at 90 degrees from the body's forward.
  float clamp = 0.0f;
};

// Borrowed pointers into objects of the world, so an Arm must not be used after its AnimWorld is
// gone.
struct Arm {
  GameObject* root;
  Transform* upper;
  Transform* lower;
  Transform* hand;
  Transform* head;
};

// An upper arm at shoulder height with two 0.3 m segments hanging down, and a head.
Arm BuildArm(AnimWorld& world) {
  // The names matter, because the Animator finds bones by name beneath its own object. The parent
  // chain matters as well: the limb is solved from the hand up through its parent and grandparent.
  GameObject& root = world.Create("robot");
  GameObject& upper = world.engine.CreateObject("RightUpperArm", &root.GetTransform());
  upper.GetTransform().SetLocalPosition(Vec3(0.3f, 1.4f, 0));
  GameObject& lower = world.engine.CreateObject("RightLowerArm", &upper.GetTransform());
  lower.GetTransform().SetLocalPosition(Vec3(0, -0.3f, 0));
  GameObject& hand = world.engine.CreateObject("RightHand", &lower.GetTransform());
  // At rest the shoulder is at height 1.4, the elbow at 1.1 and the hand at 0.8, which gives a
  // full reach of 0.6 m.
  hand.GetTransform().SetLocalPosition(Vec3(0, -0.3f, 0));
  GameObject& head = world.engine.CreateObject("Head", &root.GetTransform());
  head.GetTransform().SetLocalPosition(Vec3(0, 1.7f, 0));
  return {&root, &upper.GetTransform(), &lower.GetTransform(), &hand.GetTransform(), &head.GetTransform()};
}

// The base layer has its IK pass on by default, so the flag decides whether OnIK runs once or
// twice per pass.
std::shared_ptr<AnimatorController> Standing(bool second_layer_ik = false) {
  auto c = AnimatorController::Create("Standing");
  c->AddLayer("Base").AddState("Idle", Clip("idle"));
  c->AddLayer("Upper").SetIKPass(second_layer_ik).AddState("Rest", Clip("rest"));
  return c;
}

TEST(AnimatorIK, HooksRunAfterRootMotionForEachIKLayerAndWeightsLastOnePass) {
  Journal j;
  AnimWorld world;
  Arm arm = BuildArm(world);
  Aimer& aimer = arm.root->AddComponent<Aimer>(&j);
  aimer.goal = Vec3(0.3f, 1.2f, 0.35f);
  aimer.weight = 0.75f;
  Animator& a = arm.root->AddComponent<Animator>(Standing(true));
  world.Step();
  EXPECT_EQ(j.lines, (std::vector<std::string>{"root motion", "ik 0", "ik 1"}));
  EXPECT_EQ(a.GetIKPosition(AvatarIKGoal::RightHand), aimer.goal);
  // The weight can still be read after the step that set it; the next pass clears it, as the
  // disarmed step below shows.
  EXPECT_EQ(a.GetIKPositionWeight(AvatarIKGoal::RightHand), 0.75f);
  aimer.armed = false;
  world.Step();
  EXPECT_EQ(a.GetIKPositionWeight(AvatarIKGoal::RightHand), 0.0f);
  EXPECT_EQ(a.GetIKPosition(AvatarIKGoal::RightHand), aimer.goal);  // kept
}

TEST(AnimatorIK, TwoBoneLimbReachesTheGoalKeepsItsLengthsAndReturnsToRest) {
  struct Case {
    const char* name;
    Vec3 goal;
    float weight;
  };
  const Case cases[] = {
      {"reachable, in front", Vec3(0.3f, 1.2f, 0.35f), 1.0f},
      {"reachable, to the side", Vec3(0.6f, 1.3f, 0.1f), 1.0f},
      {"half weight", Vec3(0.3f, 1.2f, 0.35f), 0.5f},
      {"out of reach", Vec3(0.3f, 1.4f, 2.0f), 1.0f},
  };
  for (const Case& k : cases) {
    Journal j;
    AnimWorld world;
    Arm arm = BuildArm(world);
    Aimer& aimer = arm.root->AddComponent<Aimer>(&j);
    aimer.goal = k.goal;
    aimer.weight = k.weight;
    arm.root->AddComponent<Animator>(Standing());
    // Read before the first step, while the arm hangs straight. It is both the start of the weight
    // blend and the place the hand must return to.
    const Vec3 rest = arm.hand->Position();
    world.Step();
    const Vec3 shoulder = arm.upper->Position();
    // The solver may only rotate bones, so both segments keep 0.3 m even when the goal is out of
    // reach.
    EXPECT_NEAR(Distance(shoulder, arm.lower->Position()), 0.3f, 1e-4f) << k.name;
    EXPECT_NEAR(Distance(arm.lower->Position(), arm.hand->Position()), 0.3f, 1e-4f) << k.name;
    // The weight blends from the rest position: at 0.5, rest (0.3, 0.8, 0) and goal (0.3, 1.2,
    // 0.35) give (0.3, 1.0, 0.175), about 0.44 m from the shoulder and so within reach.
    const Vec3 wanted = Lerp(rest, k.goal, k.weight);
    if (Distance(shoulder, wanted) < 0.6f) {
      EXPECT_LT(Distance(arm.hand->Position(), wanted), 1e-3f) << k.name;
    } else {
      // Stretched straight towards the goal.
      EXPECT_NEAR(Distance(shoulder, arm.hand->Position()), 0.6f, 1e-3f) << k.name;
      // A dot product above 0.9999 allows less than one degree between the arm and the line to the
      // goal.
      EXPECT_GT(Dot(Normalized(arm.hand->Position() - shoulder), Normalized(wanted - shoulder)), 0.9999f) << k.name;
    }
    aimer.armed = false;
    world.Step();
    // The idle clip moves no bones, so the IK stage must undo its own bend. If solved rotations
    // carried over from pass to pass, the hand would stay away from its rest position.
    EXPECT_LT(Distance(arm.hand->Position(), rest), 1e-5f) << k.name;
  }
}

TEST(AnimatorIK, RotationGoalAndOneBoneFallback) {
  Journal j;
  AnimWorld world;
  GameObject& root = world.Create("robot");
  // The shoulder hangs directly from the object with the Animator, so the chain is one bone too
  // short for the two-bone solve.
  GameObject& shoulder = world.engine.CreateObject("RightShoulder", &root.GetTransform());
  GameObject& hand = world.engine.CreateObject("RightHand", &shoulder.GetTransform());
  hand.GetTransform().SetLocalPosition(Vec3(0, -0.5f, 0));
  Aimer& aimer = root.AddComponent<Aimer>(&j);
  aimer.goal = Vec3(1, 2, 3);
  aimer.goal_rotation = Euler(0, 90, 0);
  aimer.rotation_weight = 1.0f;
  root.AddComponent<Animator>(Standing());
  world.Step();
  // No grandparent inside the rig: the hand itself is placed.
  EXPECT_LT(Distance(hand.GetTransform().Position(), Vec3(1, 2, 3)), 1e-5f);
  EXPECT_LT(Angle(hand.GetTransform().Rotation(), Euler(0, 90, 0)), 0.01f);
}

TEST(AnimatorIK, LookAtTurnsTheHeadWithinTheClamp) {
  struct Case {
    const char* name;
    Vec3 target;
    float clamp;
    float expected_angle;  // between the head's forward and the body's forward
  };
  // The targets are at head height, 1.7, so the expected turn is level. (5, 5) to the right and
  // ahead is 45 degrees. The clamped target is 0.01 off centre, which gives the turn a definite
  // side; about 179.9 degrees are wanted and 90 allowed.
  const Case cases[] = {
      {"to the right", Vec3(5, 1.7f, 5), 0.0f, 45.0f},
      {"behind, free", Vec3(0, 1.7f, -5), 0.0f, 180.0f},
      {"behind, clamped", Vec3(0.01f, 1.7f, -5), 1.0f, 90.0f},
  };
  for (const Case& k : cases) {
    Journal j;
    AnimWorld world;
    Arm arm = BuildArm(world);
    Aimer& aimer = arm.root->AddComponent<Aimer>(&j);
    // Takes the arm out of play, so the look-at is the only thing that acts on the rig.
    aimer.weight = 0.0f;
    aimer.look = true;
    aimer.look_target = k.target;
    aimer.clamp = k.clamp;
    arm.root->AddComponent<Animator>(Standing());
    world.Step();
    const Vec3 forward = arm.head->Rotation() * axis::Forward;
    EXPECT_NEAR(Angle(axis::Forward, forward), k.expected_angle, 0.5f) << k.name;
    EXPECT_NEAR(forward.y, 0.0f, 1e-3f) << k.name;
  }
}

TEST(AnimatorIK, AGoalOnAMissingBoneIsLoggedOnce) {
  Journal j;
  AnimWorld world;
  GameObject& root = world.Create("crate");
  root.AddComponent<Aimer>(&j);
  Animator& a = root.AddComponent<Animator>(Standing());
  // The Aimer is armed by default, so each of the three passes sets a goal for a hand this object
  // lacks, yet one message results.
  world.Step(3);
  EXPECT_EQ(world.log.Count("Animator on \"crate\": no bone \"RightHand\" under the object"), 1);
  EXPECT_EQ(a.GetBoneTransform(HumanBone::RightHand), nullptr);
  // No child is called "Claw" either; the new name reads back all the same.
  a.SetBoneName(HumanBone::RightHand, "Claw");
  EXPECT_EQ(a.BoneName(HumanBone::RightHand), "Claw");
}

}  // namespace
}  // namespace mc::test
