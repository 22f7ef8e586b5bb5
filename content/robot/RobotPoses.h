// RobotPoses: small builders for the robot's bone tracks (looping swings, key poses, a walking gait), so
// every clip of the robot is written in joint angles.
#pragma once

#include <functional>
#include <initializer_list>
#include <utility>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/anim/HumanBone.h"

namespace mc::robot_pose {

// Joint angles in degrees, about the bone's own axes. With the rig's bones hanging down (arms, legs),
// a negative X angle swings the limb forward and a positive one backward; on bones pointing up (spine,
// chest, neck, head) a positive X angle leans forward. For the left limbs a negative Z angle lifts the
// limb outward, for the right ones a positive Z angle.

// A curve through fn(t) sampled at evenly spaced keys over one loop (normalised time 0..1).
AnimationCurve Sampled(const std::function<float(float)>& fn, int keys = 16);
// offset + amplitude * sin(2 pi (t + phase)) over one loop.
AnimationCurve Swing(float amplitude, float phase = 0.0f, float offset = 0.0f);
// Smooth keys (time, value) for one-shot poses.
AnimationCurve Keys(std::initializer_list<std::pair<float, float>> keys);

// Tracks on a bone by its role; an empty curve reads 0 degrees.
void Rotate(AnimationClip& clip, HumanBone bone, AnimationCurve x, AnimationCurve y = {}, AnimationCurve z = {});
// Moves the bone along local Y (absolute height in its parent); X and Z keep the rest pose.
void Raise(AnimationClip& clip, HumanBone bone, AnimationCurve y);

// One walking, running or sprinting cycle: normalised time 0..1 is two steps, the left foot leading at
// 0.25. Amplitudes in degrees, bob in metres. A negative `direction` walks backwards.
struct Gait {
  float leg_swing = 24.0f;   // thighs forward and back
  float knee_bend = 35.0f;   // most while the leg swings through
  float arm_swing = 18.0f;   // against the legs
  float elbow_bend = 15.0f;
  float bob = 0.06f;         // hips down at each foot strike
  float lean = 4.0f;         // spine forward
  float twist = 5.0f;        // hips turn with the leading leg, the chest against them
  float direction = 1.0f;
};
void AddGait(AnimationClip& clip, const Gait& gait, float hip_height);

}  // namespace mc::robot_pose
