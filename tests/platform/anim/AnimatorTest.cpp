// Animator component: parameters, damping, unknown names, speed, update mode and enable/disable.
#include <cmath>

#include "tests/platform/anim/AnimTestSupport.h"

namespace mc::test {
namespace {

// No state has a transition, so only Play and CrossFade can leave Idle, the first state added and
// therefore the default. Run's clip lasts 0.5 s at state speed 0.5, so with "animSpeed" at 1 its
// normalised time grows by 1 per second. Several tests count on that.
std::shared_ptr<AnimatorController> Locomotion() {
  auto c = AnimatorController::Create("Locomotion");
  c->AddFloat("moveAmount").AddFloat("animSpeed", 1.0f).AddBool("isGrounded", true).AddInt("weaponId", 3);
  c->AddTrigger("jump");
  auto& base = c->AddLayer("Base");
  base.AddState("Idle", Clip("idle", 1.0f)).SetTag("calm");
  base.AddState("Run", Clip("run", 0.5f)).SetSpeed(0.5f).SetSpeedParameter("animSpeed");
  base.AddState("Once", Clip("once", 1.0f, false));
  return c;
}

TEST(Animator, ParametersKeepTheirTypesAndDefaults) {
  AnimWorld world;
  Animator& a = world.Animate(Locomotion());
  EXPECT_TRUE(a.GetBool("isGrounded"));
  EXPECT_EQ(a.GetInteger("weaponId"), 3);
  EXPECT_EQ(a.GetFloat("animSpeed"), 1.0f);
  a.SetBool("isGrounded", false);
  a.SetInteger("weaponId", 2);
  a.SetFloat("moveAmount", 1.5f);
  a.SetTrigger("jump");
  EXPECT_FALSE(a.GetBool("isGrounded"));
  EXPECT_EQ(a.GetInteger("weaponId"), 2);
  EXPECT_EQ(a.GetFloat("moveAmount"), 1.5f);
  // A trigger has no getter of its own here: GetBool tells whether it is set.
  EXPECT_TRUE(a.GetBool("jump"));
  a.ResetTrigger("jump");
  EXPECT_FALSE(a.GetBool("jump"));
  EXPECT_TRUE(a.HasParameter("jump"));
  // Parameter names are matched with regard to case.
  EXPECT_FALSE(a.HasParameter("Jump"));
}

// A damped float follows a critically damped spring: after one damp time it has covered
// 1 - 3/e^2 (about 59%) of the way, whatever the damp time, and it never overshoots.
TEST(Animator, DampedFloatApproachesTheTargetPerItsDampTime) {
  AnimWorld world;
  Animator& a = world.Animate(Locomotion());
  const float dt = 1.0f / 60.0f;
  for (float damp : {0.1f, 0.3f}) {
    // A set without a damp time takes effect at once, so each round starts from 0.
    a.SetFloat("moveAmount", 0.0f);
    float previous = 0.0f;
    // Gives 6 frames for 0.1 s and 18 for 0.3 s. Rounding is needed because the float division can
    // land just below the whole number, and a plain cast would then drop a frame.
    const int frames_per_damp = static_cast<int>(std::lround(damp / dt));
    for (int i = 1; i <= frames_per_damp * 6; ++i) {
      // Each call moves the value by one step of dt only, so the caller repeats it every frame
      // with the same target.
      a.SetFloat("moveAmount", 2.0f, damp, dt);
      const float v = a.GetFloat("moveAmount");
      EXPECT_GE(v, previous);
      EXPECT_LE(v, 2.0f);
      previous = v;
      if (i == frames_per_damp) {
        // The tolerance leaves room for the error of stepping at 60 frames per second instead of
        // solving the spring exactly.
        EXPECT_NEAR(v / 2.0f, 1.0f - 3.0f * std::exp(-2.0f), 0.02f) << damp;
      }
    }
    EXPECT_GT(previous, 2.0f * 0.98f) << damp;
  }
  // No damp time, or a zero step: plain set, and nothing moves.
  a.SetFloat("moveAmount", 0.5f, 0.0f, dt);
  EXPECT_EQ(a.GetFloat("moveAmount"), 0.5f);
  a.SetFloat("moveAmount", 2.0f, 0.1f, 0.0f);
  // With a zero step no time has passed, so the value stays where it was and does not jump to the
  // target.
  EXPECT_EQ(a.GetFloat("moveAmount"), 0.5f);
}

TEST(Animator, UnknownNamesAreLoggedOncePerNameWithoutHarm) {
  AnimWorld world;
  Animator& a = world.Animate(Locomotion(), "robot");
  // Five rounds of the same mistakes, so that a message per call would show up as a count of five.
  for (int i = 0; i < 5; ++i) {
    a.SetFloat("moveAmout", 1.0f);
    a.SetTrigger("jupm");
    a.Play("Sprint");
    a.CrossFade("Sprint", 0.1f);
    a.SetBool("moveAmount", true);  // a float, not a bool
    world.Step();
  }
  // Reading an unknown parameter gives false. It shares the message with SetFloat above, so the
  // count below stays at one for the name, whichever method used it.
  EXPECT_FALSE(a.GetBool("moveAmout"));
  EXPECT_FALSE(a.GetCurrentStateInfo(7).valid);
  EXPECT_EQ(world.log.Count("Animator on \"robot\": no parameter \"moveAmout\" in controller \"Locomotion\""), 1);
  EXPECT_EQ(world.log.Count("no parameter \"jupm\""), 1);
  EXPECT_EQ(world.log.Count("no state \"Sprint\" in controller \"Locomotion\""), 1);
  EXPECT_EQ(world.log.Count("parameter \"moveAmount\" is a float, not a bool"), 1);
  EXPECT_EQ(world.log.Count("no layer 7"), 1);
  // The requests for an unknown state were dropped and left the playing state alone.
  EXPECT_EQ(CurrentName(a), "Idle");

  // An animator may exist without a controller. Setting a parameter, playing a state and running a
  // pass then do nothing, and together they log a single message.
  Animator& bare = world.Create("bare").AddComponent<Animator>();
  bare.SetBool("x", true);
  bare.Play("Idle");
  world.Step();
  EXPECT_EQ(world.log.Count("Animator on \"bare\" has no controller"), 1);
}

TEST(Animator, NormalisedTimeFollowsGlobalStateAndParameterSpeeds) {
  struct Case {
    const char* name;
    float global;
    float param;
    // After 1 s this is global * 0.5 * param / 0.5, so the state's speed and the clip's length
    // cancel out and global * param is left.
    float expected;  // normalised time of "Run" (0.5 s clip, state speed 0.5) after 1 s
  };
  const Case cases[] = {
      {"state speed", 1.0f, 1.0f, 1.0f},
      {"global doubles", 2.0f, 1.0f, 2.0f},
      {"parameter multiplies", 1.0f, 3.0f, 3.0f},
      {"paused by the parameter", 1.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    AnimWorld world;
    Animator& a = world.Animate(Locomotion());
    a.Play("Run");
    a.SetSpeed(c.global);
    a.SetFloat("animSpeed", c.param);
    world.StepSeconds(1.0);
    const AnimatorStateInfo info = a.GetCurrentStateInfo(0);
    EXPECT_NEAR(info.normalized_time, c.expected, 1e-5f) << c.name;
    // The reported speed is the state's own times its parameter. The animator's global speed is
    // not part of it, as the second case shows: 0.5 although time runs twice as fast.
    EXPECT_FLOAT_EQ(info.speed, 0.5f * c.param) << c.name;
    EXPECT_FLOAT_EQ(info.speed_multiplier, c.param) << c.name;
    EXPECT_FLOAT_EQ(info.length, 0.5f) << c.name;
  }
}

TEST(Animator, NormalisedTimeGrowsPastOneAndReportsTheState) {
  AnimWorld world;
  Animator& a = world.Animate(Locomotion());
  world.StepSeconds(2.5);
  AnimatorStateInfo info = a.GetCurrentStateInfo(0);
  EXPECT_TRUE(info.IsName("Idle"));
  EXPECT_TRUE(info.IsName("Base.Idle"));
  EXPECT_FALSE(info.IsName("Base.Run"));
  EXPECT_TRUE(info.IsTag("calm"));
  EXPECT_TRUE(info.loop);
  // The whole part counts the finished loops, so 2.5 is the middle of the third. The time is not
  // wrapped.
  EXPECT_FLOAT_EQ(info.normalized_time, 2.5f);
  // Play takes the name with its layer in front as well as the plain one.
  a.Play("Base.Once");
  world.StepSeconds(1.5);
  info = a.GetCurrentStateInfo(0);
  EXPECT_TRUE(info.IsName("Once"));
  EXPECT_FALSE(info.loop);
  // A one-shot state's time also runs on past its end, so code can tell how long ago it finished.
  EXPECT_FLOAT_EQ(info.normalized_time, 1.5f);
}

TEST(Animator, TimeScaleZeroPausesUnlessTheAnimatorRunsOnRealTime) {
  AnimWorld world;
  Animator& scaled = world.Animate(Locomotion(), "scaled");
  Animator& real = world.Animate(Locomotion(), "real");
  real.SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
  world.Step(2);
  world.engine.SetTimeScale(0.0f);
  // Scaled time stands still for these four passes, so one animator stays at its first 0.25 while
  // the other gains another 0.5.
  world.Step(4);
  EXPECT_FLOAT_EQ(scaled.GetCurrentStateInfo(0).normalized_time, 0.25f);
  EXPECT_FLOAT_EQ(real.GetCurrentStateInfo(0).normalized_time, 0.75f);
}

// A reset ends the open visits silently (no exit calls while the object goes away); the restart enters
// the default state again.
TEST(Animator, DisablingPausesAndByDefaultRestartsFromTheDefaults) {
  for (bool keep : {false, true}) {
    Journal j;
    AnimWorld world;
    auto c = Locomotion();
    c->Layers()[0].states[0].AddBehaviour<Recording>(&j, std::string("Idle"));
    c->Layers()[0].states[1].AddBehaviour<Recording>(&j, std::string("Run"));
    Animator& a = world.Animate(c);
    a.SetKeepStateOnDisable(keep);
    a.SetInteger("weaponId", 9);
    a.Play("Run");
    world.Step(2);
    a.SetEnabled(false);
    // Passes while disabled add no time: Run made 0.25 in the two passes before and, if kept, is
    // still there.
    world.Step(4);
    a.SetEnabled(true);
    // Checked before any further pass: with a reset, the state, its time and the parameters are
    // already back at their defaults when the animator is enabled.
    EXPECT_EQ(CurrentName(a), keep ? "Run" : "Idle") << keep;
    EXPECT_EQ(a.GetInteger("weaponId"), keep ? 9 : 3) << keep;
    EXPECT_FLOAT_EQ(a.GetCurrentStateInfo(0).normalized_time, keep ? 0.25f : 0.0f) << keep;
    EXPECT_EQ(j.Count("exit Run"), 0) << keep;
    j.lines.clear();
    world.Step();
    // A kept state goes on with its open visit and gets no second enter call, while after a reset
    // the default state has to be entered first.
    EXPECT_EQ(j.lines.front(), keep ? "update Run" : "enter Idle") << keep;
  }
}

TEST(Animator, ManualUpdateRunsAPassAtOnce) {
  AnimWorld world;
  Animator& a = world.Animate(Locomotion());
  a.Play("Run");
  // No world step is involved: the call takes up the waiting Play request and advances by the time
  // given, 0.25 * 0.5 / 0.5 = 0.25 of Run.
  a.Update(0.25f);
  EXPECT_EQ(CurrentName(a), "Run");
  EXPECT_FLOAT_EQ(a.GetCurrentStateInfo(0).normalized_time, 0.25f);
}

}  // namespace
}  // namespace mc::test
