// Clip data: root-motion integration over normalised time, sampling and member-function events.
#include <gtest/gtest.h>

#include "platform/anim/AnimationClip.h"
#include "tests/support/HeadlessWorld.h"

namespace mc::test {
namespace {

// Checks clips as plain data: root motion is integrated between two normalised times into the
// caller's position and turn, SampleTime maps a playback time into the clip, and events hold
// callables that take a GameObject. Normalised time counts passes, so the distance covered scales
// with the clip's length in seconds. The last test alone builds a HeadlessWorld, because its
// events need objects to act on and a log to read.
TEST(AnimationClip, ConstantRootMotionIntegratesSpeedTimesTime) {
  auto walk = AnimationClip::Create("walk", 2.0f);
  walk->SetRootVelocity(Vec3(0, 0, 1.5f)).SetTurnRate(30.0f);
  Vec3 p(0.0f);
  float turn = 0.0f;
  walk->IntegrateRootMotion(0.25f, 1.75f, p, turn);  // 1.5 passes of a 2 s clip: 3 s
  EXPECT_NEAR(p.z, 4.5f, 1e-5f);
  EXPECT_NEAR(turn, 90.0f, 1e-4f);
}

TEST(AnimationClip, NonLoopingClipsStopMovingAtTheirEnd) {
  auto lunge = AnimationClip::Create("lunge", 1.0f, false);
  lunge->SetRootVelocity(Vec3(0, 0, 2.0f));
  Vec3 p(0.0f);
  float turn = 0.0f;
  // Motion stops at 1.0, so only 0.5 to 1.0 counts: half a second at 2 m/s gives 1 m, not the 5 m
  // of the whole interval.
  lunge->IntegrateRootMotion(0.5f, 3.0f, p, turn);
  EXPECT_NEAR(p.z, 1.0f, 1e-6f);
  p = Vec3(0.0f);
  lunge->IntegrateRootMotion(1.2f, 1.4f, p, turn);
  EXPECT_EQ(p.z, 0.0f);
}

TEST(AnimationClip, CurvesIntegrateOverNormalisedTime) {
  auto step = AnimationClip::Create("step", 2.0f);
  // Forward speed rising linearly 0 -> 4 m/s over the clip: 4 m in 2 s.
  step->SetRootVelocityCurves(AnimationCurve{}, AnimationCurve{}, AnimationCurve::Linear(0, 0, 1, 4));
  step->SetTurnRateCurve(AnimationCurve::Linear(0, 90, 1, 90));
  Vec3 p(0.0f);
  float turn = 0.0f;
  step->IntegrateRootMotion(0.0f, 1.0f, p, turn);
  EXPECT_NEAR(p.z, 4.0f, 1e-4f);
  EXPECT_NEAR(turn, 180.0f, 1e-3f);
  // 1.25 becomes 0.25, where the line from 0 to 4 reads 1.
  EXPECT_NEAR(step->RootVelocityAt(1.25f).z, 1.0f, 1e-5f);  // wraps on a looping clip
}

TEST(AnimationClip, SampleTimeWrapsLoopsAndClampsOthers) {
  auto loop = AnimationClip::Create("loop", 1.0f, true);
  auto once = AnimationClip::Create("once", 1.0f, false);
  EXPECT_FLOAT_EQ(loop->SampleTime(2.25f), 0.25f);
  EXPECT_FLOAT_EQ(loop->SampleTime(2.0f), 1.0f);  // the end of a pass shows the last pose
  // Zero is a whole number too, but no pass has ended yet, so it reads the start and not the last
  // pose.
  EXPECT_FLOAT_EQ(loop->SampleTime(0.0f), 0.0f);
  EXPECT_FLOAT_EQ(once->SampleTime(2.25f), 1.0f);
}

class Kick : public Component {
 public:
  void OnKickStart() { ++starts; }
  void SetPower(int p) { power = p; }
  int starts = 0;
  int power = 0;
};

TEST(AnimationClip, MemberEventsCallTheComponentOrLogOnce) {
  HeadlessWorld world;
  auto clip = AnimationClip::Create("kick", 1.0f);
  // 0.4 goes in before 0.2, so after sorting index 0 is SetPower with its bound 7 and index 1 is
  // OnKickStart. The calls below rely on that order.
  clip->AddEvent(0.4f, &Kick::OnKickStart).AddEvent(0.2f, &Kick::SetPower, 7);
  ASSERT_EQ(clip->Events().size(), 2u);
  EXPECT_EQ(clip->Events()[0].time, 0.2f);  // sorted by time

  GameObject& with = world.Create("fighter");
  Kick& kick = with.AddComponent<Kick>();
  for (const ClipEvent& e : clip->Events()) (*e.fn)(with);
  EXPECT_EQ(kick.starts, 1);
  EXPECT_EQ(kick.power, 7);

  GameObject& without = world.Create("bystander");
  for (int i = 0; i < 3; ++i) (*clip->Events()[1].fn)(without);
  EXPECT_EQ(world.log.Count("no receiving component on \"bystander\""), 1);
}

}  // namespace
}  // namespace mc::test
