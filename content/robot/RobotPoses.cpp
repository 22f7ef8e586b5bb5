// Bone-track builders for the robot's clips.
#include "content/robot/RobotPoses.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Math.h"

namespace mc::robot_pose {

namespace {

constexpr float kTau = 2.0f * kPi;

const char* Name(HumanBone bone) { return DefaultBoneName(bone); }

}  // namespace

AnimationCurve Sampled(const std::function<float(float)>& fn, int keys) {
  AnimationCurve curve;
  const int n = std::max(keys, 2);
  for (int i = 0; i <= n; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n);
    curve.AddKey(t, fn(t));
  }
  return curve;
}

AnimationCurve Swing(float amplitude, float phase, float offset) {
  return Sampled([=](float t) { return offset + amplitude * std::sin(kTau * (t + phase)); });
}

AnimationCurve Keys(std::initializer_list<std::pair<float, float>> keys) {
  AnimationCurve curve;
  for (const auto& [time, value] : keys) curve.AddKey(time, value);
  return curve;
}

void Rotate(AnimationClip& clip, HumanBone bone, AnimationCurve x, AnimationCurve y, AnimationCurve z) {
  clip.SetBoneRotation(Name(bone), std::move(x), std::move(y), std::move(z));
}

void Raise(AnimationClip& clip, HumanBone bone, AnimationCurve y) {
  clip.SetBonePosition(Name(bone), {}, std::move(y), {});
}

void AddGait(AnimationClip& clip, const Gait& g, float hip_height) {
  // Walking backwards runs the same cycle the other way round.
  const float d = g.direction < 0.0f ? -1.0f : 1.0f;
  auto phase = [d](float t) { return kTau * d * t; };
  // Thigh angle: forward (negative) for the left leg at 0.25.
  auto thigh = [&](float t, float shift) { return -g.leg_swing * std::sin(phase(t) + shift); };
  // The knee folds while its thigh swings forward (the thigh angle falling), most as it passes under the hip.
  auto knee = [&](float t, float shift) {
    const float swinging = std::max(0.0f, std::cos(phase(t) + shift));
    return g.knee_bend * (0.15f + 0.85f * swinging);
  };
  Rotate(clip, HumanBone::LeftUpperLeg, Sampled([&](float t) { return thigh(t, 0.0f); }));
  Rotate(clip, HumanBone::RightUpperLeg, Sampled([&](float t) { return thigh(t, kPi); }));
  Rotate(clip, HumanBone::LeftLowerLeg, Sampled([&](float t) { return knee(t, 0.0f); }));
  Rotate(clip, HumanBone::RightLowerLeg, Sampled([&](float t) { return knee(t, kPi); }));
  // The feet stay roughly level: they undo part of the thigh and knee.
  Rotate(clip, HumanBone::LeftFoot, Sampled([&](float t) { return -0.5f * (thigh(t, 0.0f) + knee(t, 0.0f)); }));
  Rotate(clip, HumanBone::RightFoot, Sampled([&](float t) { return -0.5f * (thigh(t, kPi) + knee(t, kPi)); }));

  // Arms swing against the legs of their side; elbows stay bent, more on the forward swing.
  auto arm = [&](float t, float shift) { return g.arm_swing * std::sin(phase(t) + shift); };
  auto elbow = [&](float t, float shift) {
    return -g.elbow_bend * (0.75f + 0.25f * -std::sin(phase(t) + shift));
  };
  Rotate(clip, HumanBone::LeftUpperArm, Sampled([&](float t) { return arm(t, 0.0f); }), {},
         AnimationCurve::Constant(-6.0f));
  Rotate(clip, HumanBone::RightUpperArm, Sampled([&](float t) { return arm(t, kPi); }), {},
         AnimationCurve::Constant(6.0f));
  Rotate(clip, HumanBone::LeftLowerArm, Sampled([&](float t) { return elbow(t, 0.0f); }));
  Rotate(clip, HumanBone::RightLowerArm, Sampled([&](float t) { return elbow(t, kPi); }));

  // Hips dip at each foot strike (twice a cycle) and turn with the leading leg; the chest turns back.
  Raise(clip, HumanBone::Hips, Sampled([&](float t) { return hip_height + g.bob * std::cos(2.0f * kTau * t); }));
  Rotate(clip, HumanBone::Hips, {}, Sampled([&](float t) { return -g.twist * std::sin(phase(t)); }));
  Rotate(clip, HumanBone::Spine, AnimationCurve::Constant(g.lean),
         Sampled([&](float t) { return 1.6f * g.twist * std::sin(phase(t)); }));
  Rotate(clip, HumanBone::Head, AnimationCurve::Constant(-0.5f * g.lean),
         Sampled([&](float t) { return -0.6f * g.twist * std::sin(phase(t)); }));
}

}  // namespace mc::robot_pose
