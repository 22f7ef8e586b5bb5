// AnimationClip: a named motion of fixed length with root motion, bone tracks and timed events.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationCurve.h"
#include "platform/math/Math.h"
#include "platform/runtime/GameObject.h"

namespace mc {

// Called with the animated object when the clip passes the event's normalised time.
using ClipEventFn = std::function<void(GameObject&)>;

// Logs that an event found no receiving component on the object.
void ReportMissingEventReceiver(GameObject& object, const std::string& where);

struct ClipEvent {
  float time = 0.0f;  // normalised, 0..1
  std::shared_ptr<const ClipEventFn> fn;  // shared so a call survives the list growing meanwhile
};

// Local pose curves of one bone over the clip's normalised time (0..1). Rotation is Euler degrees (an
// empty curve reads 0); a position curve without keys keeps that coordinate of the bone's rest pose.
struct BoneTrack {
  std::string bone;
  bool has_position = false;
  bool has_rotation = false;
  std::array<AnimationCurve, 3> position;
  std::array<AnimationCurve, 3> rotation;

  Vec3 PositionAt(float t, const Vec3& rest) const;
  Quat RotationAt(float t) const;
};

class AnimationClip {
 public:
  AnimationClip(std::string name, float length, bool loop = true);
  static std::shared_ptr<AnimationClip> Create(std::string name, float length, bool loop = true) {
    return std::make_shared<AnimationClip>(std::move(name), length, loop);
  }

  const std::string& Name() const { return name_; }
  float Length() const { return length_; }  // seconds at speed 1, never below 1 ms
  bool Loop() const { return loop_; }
  void SetLength(float seconds);
  void SetLoop(bool loop) { loop_ = loop; }

  // Root motion in the object's local frame: metres per second and degrees per second about up. A curve
  // (over normalised time) replaces the constant for its component.
  AnimationClip& SetRootVelocity(const Vec3& local_mps);
  AnimationClip& SetRootVelocityCurves(AnimationCurve x, AnimationCurve y, AnimationCurve z);
  AnimationClip& SetTurnRate(float deg_per_s);
  AnimationClip& SetTurnRateCurve(AnimationCurve curve);
  Vec3 RootVelocityAt(float normalized) const;
  float TurnRateAt(float normalized) const;
  bool HasRootMotion() const { return has_root_motion_; }
  // Motion over the normalised span from..to of this clip's unwrapped time: looping clips wrap, others
  // stop at the end (and do not move before 0). Adds to position (metres) and turn (degrees).
  void IntegrateRootMotion(float from, float to, Vec3& position, float& turn_deg) const;

  // Events at normalised times (0..1), kept sorted; equal times fire in the order added.
  AnimationClip& AddEvent(float normalized_time, ClipEventFn fn);
  // Binds a member function of a component on the animated object, with fixed arguments:
  // clip.AddEvent(0.4f, &Kick::OnKickStart) or clip.AddEvent(0.5f, &SuperKick::HandleTriggers, true).
  // An object without such a component gets one log line per event, then silence.
  template <class C, class... P, class... A>
  AnimationClip& AddEvent(float normalized_time, void (C::*method)(P...), A... args) {
    auto reported = std::make_shared<bool>(false);
    std::string where = "Clip event of \"" + name_ + "\" at " + std::to_string(normalized_time);
    return AddEvent(normalized_time, [method, reported, where, args...](GameObject& o) {
      if (C* c = o.GetComponent<C>()) {
        (c->*method)(args...);
      } else if (!*reported) {
        *reported = true;
        ReportMissingEventReceiver(o, where);
      }
    });
  }
  const std::vector<ClipEvent>& Events() const { return events_; }

  // Bone tracks by bone name; setting a bone again replaces that part of its track.
  AnimationClip& SetBonePosition(const std::string& bone, AnimationCurve x, AnimationCurve y, AnimationCurve z);
  AnimationClip& SetBoneRotation(const std::string& bone, AnimationCurve x_deg, AnimationCurve y_deg,
                                 AnimationCurve z_deg);
  const std::vector<BoneTrack>& BoneTracks() const { return tracks_; }

  // The clip-local sample time for an unwrapped normalised time: wrapped for loops, clamped otherwise.
  float SampleTime(float normalized) const;

 private:
  BoneTrack& Track(const std::string& bone);

  std::string name_;
  float length_;
  bool loop_;
  bool has_root_motion_ = false;
  Vec3 velocity_{0.0f};
  float turn_rate_ = 0.0f;
  std::array<AnimationCurve, 3> velocity_curves_;
  std::array<bool, 3> velocity_curve_set_{false, false, false};
  AnimationCurve turn_curve_;
  bool turn_curve_set_ = false;
  bool root_curves_ = false;
  std::vector<ClipEvent> events_;
  std::vector<BoneTrack> tracks_;
};

}  // namespace mc
