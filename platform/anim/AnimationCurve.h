// AnimationCurve: keyframed float curve with linear, smooth or constant segments and wrap modes.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace mc {

// How the segment that starts at a key reaches the next key.
enum class KeyInterpolation { Linear, Smooth, Constant };

// What the curve reads before its first key and after its last.
enum class WrapMode { Clamp, Loop, PingPong };

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  KeyInterpolation interpolation = KeyInterpolation::Smooth;
};

// Smooth segments are cubic Hermite with automatic tangents: the slope between the neighbouring keys for
// inner keys, flat at the first and last key (so a two-key smooth curve eases in and out).
class AnimationCurve {
 public:
  AnimationCurve() = default;
  AnimationCurve(std::initializer_list<Keyframe> keys);

  static AnimationCurve Constant(float value);
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

  // Keeps the keys sorted by time; a key at an existing time replaces it.
  AnimationCurve& AddKey(float time, float value, KeyInterpolation interpolation = KeyInterpolation::Smooth);
  AnimationCurve& SetWrapMode(WrapMode mode);
  AnimationCurve& SetPreWrapMode(WrapMode mode);
  AnimationCurve& SetPostWrapMode(WrapMode mode);

  // 0 for an empty curve, the key's value for a single key.
  float Evaluate(float time) const;

  bool Empty() const { return keys_.empty(); }
  const std::vector<Keyframe>& Keys() const { return keys_; }
  float StartTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
  float EndTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

 private:
  float Wrap(float time) const;
  float Tangent(size_t index) const;

  std::vector<Keyframe> keys_;
  WrapMode pre_wrap_ = WrapMode::Clamp;
  WrapMode post_wrap_ = WrapMode::Clamp;
};

}  // namespace mc
