// Clip data: root-motion integration, events and bone tracks.
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/Engine.h"

namespace mc {

namespace {
// Holds the data of one animation clip and answers for it: root motion over a span of time, a
// sorted event list and bone poses. Callers may pass unwrapped normalised time to the root-motion
// functions; SampleTime maps it into 0..1 by the loop setting before a curve is read. The
// root-motion setters also raise the flags that tell IntegrateRootMotion whether there is motion
// at all and whether it has to be stepped. Length turns normalised time into seconds, so it is
// kept above zero.
constexpr float kMinLength = 0.001f;
// Curves are integrated with the midpoint rule on steps of at most this much normalised time.
constexpr float kIntegrationStep = 0.02f;
// The cap bounds the cost of a long span. Beyond 256 * 0.02 = 5.12 passes it wins, and the steps
// grow longer than kIntegrationStep.
constexpr int kMaxIntegrationSteps = 256;
}  // namespace

void ReportMissingEventReceiver(GameObject& object, const std::string& where) {
  object.GetEngine().GetLog().Error(where + ": no receiving component on \"" + object.Name() + "\"");
}

// Each axis decides for itself: with a rest of (1, 2, 3) and keys only on y that evaluate to 5,
// the result is (1, 5, 3).
Vec3 BoneTrack::PositionAt(float t, const Vec3& rest) const {
  Vec3 p = rest;
  for (int i = 0; i < 3; ++i)
    if (!position[static_cast<size_t>(i)].Empty()) p[i] = position[static_cast<size_t>(i)].Evaluate(t);
  return p;
}

// There is no rest pose to fall back on: a track without rotation curves gives zero angles, so
// callers need to look at has_rotation first.
Quat BoneTrack::RotationAt(float t) const {
  return Euler(rotation[0].Evaluate(t), rotation[1].Evaluate(t), rotation[2].Evaluate(t));
}

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name_(std::move(name)), length_(std::max(kMinLength, length)), loop_(loop) {}

// The order of the arguments matters: std::max returns its first one when the comparison fails, so
// a NaN length also becomes kMinLength.
void AnimationClip::SetLength(float seconds) { length_ = std::max(kMinLength, seconds); }

AnimationClip& AnimationClip::SetRootVelocity(const Vec3& local_mps) {
  velocity_ = local_mps;
  has_root_motion_ = true;
  return *this;
}

AnimationClip& AnimationClip::SetRootVelocityCurves(AnimationCurve x, AnimationCurve y, AnimationCurve z) {
  velocity_curves_ = {std::move(x), std::move(y), std::move(z)};
  // All three axes switch to curves, even those given an empty one. An empty curve evaluates to 0
  // and hides the constant of that axis.
  velocity_curve_set_ = {true, true, true};
  has_root_motion_ = root_curves_ = true;
  return *this;
}

AnimationClip& AnimationClip::SetTurnRate(float deg_per_s) {
  turn_rate_ = deg_per_s;
  has_root_motion_ = true;
  return *this;
}

AnimationClip& AnimationClip::SetTurnRateCurve(AnimationCurve curve) {
  turn_curve_ = std::move(curve);
  turn_curve_set_ = true;
  has_root_motion_ = root_curves_ = true;
  return *this;
}

float AnimationClip::SampleTime(float normalized) const {
  if (loop_) {
    // Subtracting the floor also wraps negative times forward: 2.25 gives 0.25 and -0.25 gives
    // 0.75.
    float f = normalized - std::floor(normalized);
    // The exact end of a pass samples the end of the clip, not its start.
    return (f == 0.0f && normalized > 0.0f) ? 1.0f : f;
  }
  return std::clamp(normalized, 0.0f, 1.0f);
}

Vec3 AnimationClip::RootVelocityAt(float normalized) const {
  const float t = SampleTime(normalized);
  Vec3 v = velocity_;
  for (int i = 0; i < 3; ++i)
    if (velocity_curve_set_[i]) v[i] = velocity_curves_[i].Evaluate(t);
  return v;
}

float AnimationClip::TurnRateAt(float normalized) const {
  return turn_curve_set_ ? turn_curve_.Evaluate(SampleTime(normalized)) : turn_rate_;
}

void AnimationClip::IntegrateRootMotion(float from, float to, Vec3& position, float& turn_deg) const {
  if (!has_root_motion_) return;
  // A clip that doesn't loop moves only inside 0..1: from 0.9 to 1.3 counts as 0.9 to 1.0. Looping
  // spans stay unwrapped here, and SampleTime wraps each sample instead.
  if (!loop_) {
    from = std::clamp(from, 0.0f, 1.0f);
    to = std::clamp(to, 0.0f, 1.0f);
  }
  const float span = to - from;
  if (span == 0.0f) return;
  // Constants need no stepping. At 3 m/s and a length of 2 s, a span of 0.25 adds 3 * 0.25 * 2 =
  // 1.5 m.
  if (!root_curves_) {
    position += velocity_ * (span * length_);
    turn_deg += turn_rate_ * span * length_;
    return;
  }
  // A span of 0.05 gives 2.5, rounded up to 3 steps. A negative span keeps its sign in h, so
  // playing backwards takes the motion back.
  int steps = static_cast<int>(std::ceil(std::fabs(span) / kIntegrationStep));
  steps = std::clamp(steps, 1, kMaxIntegrationSteps);
  const float h = span / static_cast<float>(steps);
  const float seconds = h * length_;
  for (int i = 0; i < steps; ++i) {
    const float mid = from + (static_cast<float>(i) + 0.5f) * h;
    // The turn gathered so far does not rotate the velocity; position and turn are summed
    // separately in the clip's local frame.
    position += RootVelocityAt(mid) * seconds;
    turn_deg += TurnRateAt(mid) * seconds;
  }
}

AnimationClip& AnimationClip::AddEvent(float normalized_time, ClipEventFn fn) {
  const float t = std::clamp(normalized_time, 0.0f, 1.0f);
  // upper_bound lands behind events of the same time, which keeps them in the order added. The
  // insertion can invalidate iterators and references into Events().
  auto it = std::upper_bound(events_.begin(), events_.end(), t,
                             [](float v, const ClipEvent& e) { return v < e.time; });
  events_.insert(it, ClipEvent{t, std::make_shared<const ClipEventFn>(std::move(fn))});
  return *this;
}

BoneTrack& AnimationClip::Track(const std::string& bone) {
  for (BoneTrack& t : tracks_)
    if (t.bone == bone) return t;
  // Growing the vector may move the tracks, so a returned reference holds only until the next new
  // bone is added.
  tracks_.push_back(BoneTrack{bone, false, false, {}, {}});
  return tracks_.back();
}

AnimationClip& AnimationClip::SetBonePosition(const std::string& bone, AnimationCurve x, AnimationCurve y,
                                              AnimationCurve z) {
  BoneTrack& t = Track(bone);
  t.position = {std::move(x), std::move(y), std::move(z)};
  t.has_position = true;
  return *this;
}

AnimationClip& AnimationClip::SetBoneRotation(const std::string& bone, AnimationCurve x_deg, AnimationCurve y_deg,
                                              AnimationCurve z_deg) {
  BoneTrack& t = Track(bone);
  t.rotation = {std::move(x_deg), std::move(y_deg), std::move(z_deg)};
  t.has_rotation = true;
  return *this;
}

}  // namespace mc
