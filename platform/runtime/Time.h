// The frame clock: scaled and unscaled frame time, time scale, the fixed physics step, counters.
#pragma once

#include <cstdint>

namespace mc {

class Time {
 public:
  static constexpr float kFixedStep = 0.02f;        // physics at 50 Hz
  static constexpr float kMaxFrameDelta = 1.0f / 3;  // a stalled frame does not run a burst of steps
  // Clock comparisons allow for float frame times adding up (ten frames of 0.1f reach 1.0).
  static constexpr double kEpsilon = 1e-5;

  // Inside a physics-step hook "frame time" is the fixed step, as hooks there integrate per step.
  float DeltaTime() const { return in_physics_step_ ? fixed_delta_ : delta_; }
  float UnscaledDeltaTime() const { return unscaled_delta_; }
  float FixedDeltaTime() const { return fixed_delta_; }
  float TimeScale() const { return time_scale_; }
  void SetTimeScale(float scale) { time_scale_ = scale < 0.0f ? 0.0f : scale; }

  double GameTime() const { return in_physics_step_ ? fixed_time_ : game_time_; }  // scaled seconds
  double UnscaledTime() const { return unscaled_time_; }
  double RealTime() const { return unscaled_time_; }  // seconds since start, driven by the frame clock
  double FixedTime() const { return fixed_time_; }
  std::int64_t FrameCount() const { return frame_count_; }
  bool InPhysicsStep() const { return in_physics_step_; }

 private:
  friend class Engine;
  float delta_ = 0.0f;
  float unscaled_delta_ = 0.0f;
  float fixed_delta_ = kFixedStep;
  float time_scale_ = 1.0f;
  double game_time_ = 0.0;
  double unscaled_time_ = 0.0;
  double fixed_time_ = 0.0;
  std::int64_t frame_count_ = 0;
  bool in_physics_step_ = false;
};

}  // namespace mc
