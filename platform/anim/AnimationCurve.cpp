// Keyframe curve evaluation: segment search, Hermite smoothing and wrap modes.
#include "platform/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace mc {

// Turns a list of keyframes into a value for a given time. The constructor, and through it the
// factory functions, add keys with AddKey, which keeps keys_ sorted with one key per time; the
// searches and divisions elsewhere rest on that. Evaluate settles the empty and single-key cases,
// lets Wrap bring the time into the key range, finds the segment around it and blends the two keys
// in the way the left one asks for.
AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) {
  for (const Keyframe& k : keys) AddKey(k.time, k.value, k.interpolation);
}

AnimationCurve AnimationCurve::Constant(float value) { return AnimationCurve{{0.0f, value}}; }

// If t0 equals t1, the second key replaces the first and the curve is constantly v1.
AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  return AnimationCurve{{t0, v0, KeyInterpolation::Linear}, {t1, v1, KeyInterpolation::Linear}};
}

// Both keys are end keys, for which Tangent gives 0, so the curve leaves v0 and reaches v1 with a
// flat slope.
AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve{{t0, v0, KeyInterpolation::Smooth}, {t1, v1, KeyInterpolation::Smooth}};
}

AnimationCurve& AnimationCurve::AddKey(float time, float value, KeyInterpolation interpolation) {
  auto it = std::lower_bound(keys_.begin(), keys_.end(), time,
                             [](const Keyframe& k, float t) { return k.time < t; });
  // Replacing a key of equal time avoids a segment of zero length, which Evaluate would divide by.
  if (it != keys_.end() && it->time == time)
    *it = Keyframe{time, value, interpolation};
  else
    keys_.insert(it, Keyframe{time, value, interpolation});
  return *this;
}

AnimationCurve& AnimationCurve::SetWrapMode(WrapMode mode) {
  pre_wrap_ = post_wrap_ = mode;
  return *this;
}
AnimationCurve& AnimationCurve::SetPreWrapMode(WrapMode mode) {
  pre_wrap_ = mode;
  return *this;
}
AnimationCurve& AnimationCurve::SetPostWrapMode(WrapMode mode) {
  post_wrap_ = mode;
  return *this;
}

// Needs at least one key, which Evaluate checks first. The modes apply only outside the key range;
// a time exactly on the last key is returned as it is.
float AnimationCurve::Wrap(float time) const {
  const float start = keys_.front().time;
  const float end = keys_.back().time;
  const float span = end - start;
  if (span <= 0.0f) return start;
  WrapMode mode;
  if (time < start)
    mode = pre_wrap_;
  else if (time > end)
    mode = post_wrap_;
  else
    return time;
  switch (mode) {
    case WrapMode::Clamp:
      return std::clamp(time, start, end);
    case WrapMode::Loop: {
      // fmod keeps the sign of its first argument, hence the correction below. With keys from 0 to
      // 2, a time of 5 becomes 1 and -0.5 becomes 1.5.
      float local = std::fmod(time - start, span);
      if (local < 0.0f) local += span;
      return start + local;
    }
    case WrapMode::PingPong: {
      // One period is there and back. With keys from 0 to 2, a time of 3 lies on the way back and
      // gives 4 - 3 = 1.
      float local = std::fmod(time - start, 2.0f * span);
      if (local < 0.0f) local += 2.0f * span;
      return start + (local <= span ? local : 2.0f * span - local);
    }
  }
  return time;
}

// The slope at an inner key runs through its neighbours and ignores its own value: for keys (0,
// 0), (1, 5), (4, 8) the middle one gets 8 / 4 = 2.
float AnimationCurve::Tangent(size_t index) const {
  if (index == 0 || index + 1 >= keys_.size()) return 0.0f;
  const Keyframe& prev = keys_[index - 1];
  const Keyframe& next = keys_[index + 1];
  return (next.value - prev.value) / (next.time - prev.time);
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  if (keys_.size() == 1 || !std::isfinite(time)) return keys_.front().value;
  float t = Wrap(time);
  // After these two checks t lies strictly between the first and last key, so the search below
  // finds a key that has another before it.
  if (t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  // First key strictly after t; the segment starts one before it.
  auto it = std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
  const size_t i1 = static_cast<size_t>(it - keys_.begin());
  const size_t i0 = i1 - 1;
  const Keyframe& a = keys_[i0];
  const Keyframe& b = keys_[i1];
  const float span = b.time - a.time;
  // For linear keys (0, 10) and (2, 20), a time of 0.5 gives s = 0.25 and the value 12.5.
  const float s = (t - a.time) / span;
  switch (a.interpolation) {
    case KeyInterpolation::Constant:
      return a.value;
    case KeyInterpolation::Linear:
      return a.value + (b.value - a.value) * s;
    case KeyInterpolation::Smooth: {
      // Tangents are per unit of time while s runs from 0 to 1, so they are scaled by the
      // segment's length. With sloped inner keys the result can pass beyond both key values.
      const float m0 = Tangent(i0) * span;
      const float m1 = Tangent(i1) * span;
      const float s2 = s * s;
      const float s3 = s2 * s;
      return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * b.value +
             (s3 - s2) * m1;
    }
  }
  return a.value;
}

}  // namespace mc
