// Blend weights for 1D thresholds and 2D freeform positions.
#include "platform/anim/BlendTree.h"

#include <algorithm>

namespace mc {

BlendTree::BlendTree(BlendTreeType type, std::string parameter_x, std::string parameter_y)
    : type_(type), parameter_x_(std::move(parameter_x)), parameter_y_(std::move(parameter_y)) {}

BlendTree& BlendTree::AddChild(std::shared_ptr<AnimationClip> clip, float threshold) {
  if (children_.size() >= kMaxBlendChildren) {
    ++dropped_;
    return *this;
  }
  auto it = std::upper_bound(children_.begin(), children_.end(), threshold,
                             [](float v, const BlendTreeChild& c) { return v < c.threshold; });
  children_.insert(it, BlendTreeChild{std::move(clip), threshold, Vec2(threshold, 0.0f)});
  return *this;
}

BlendTree& BlendTree::AddChild(std::shared_ptr<AnimationClip> clip, const Vec2& position) {
  if (children_.size() >= kMaxBlendChildren) {
    ++dropped_;
    return *this;
  }
  children_.push_back(BlendTreeChild{std::move(clip), position.x, position});
  return *this;
}

void BlendTree::Weights(float x, float y, float* out) const {
  if (children_.empty()) return;
  if (type_ == BlendTreeType::Simple1D)
    Weights1D(x, out);
  else
    Weights2D(Vec2(x, y), out);
}

void BlendTree::Weights1D(float x, float* out) const {
  const size_t n = children_.size();
  std::fill(out, out + n, 0.0f);
  if (x <= children_.front().threshold) {
    out[0] = 1.0f;
    return;
  }
  if (x >= children_.back().threshold) {
    out[n - 1] = 1.0f;
    return;
  }
  for (size_t i = 0; i + 1 < n; ++i) {
    const float a = children_[i].threshold;
    const float b = children_[i + 1].threshold;
    if (x >= a && x < b) {
      const float s = (x - a) / (b - a);
      out[i] = 1.0f - s;
      out[i + 1] = s;
      return;
    }
  }
  out[n - 1] = 1.0f;
}

// Gradient band: each child's influence falls linearly from its own position towards every other child's,
// and the smallest of those falls is its weight. Exact at the children's positions.
void BlendTree::Weights2D(const Vec2& p, float* out) const {
  const size_t n = children_.size();
  float sum = 0.0f;
  for (size_t i = 0; i < n; ++i) {
    const Vec2 pi = children_[i].position;
    float h = 1.0f;
    for (size_t j = 0; j < n && h > 0.0f; ++j) {
      if (j == i) continue;
      const Vec2 pij = children_[j].position - pi;
      const float len2 = glm::dot(pij, pij);
      if (len2 < 1e-12f) continue;
      h = std::min(h, 1.0f - glm::dot(p - pi, pij) / len2);
    }
    out[i] = std::max(0.0f, h);
    sum += out[i];
  }
  if (sum > 0.0f) {
    for (size_t i = 0; i < n; ++i) out[i] /= sum;
    return;
  }
  // Outside every band (cannot happen for distinct positions, but duplicates can): the nearest child.
  size_t best = 0;
  float best_d = INFINITY;
  for (size_t i = 0; i < n; ++i) {
    const Vec2 d = p - children_[i].position;
    const float d2 = glm::dot(d, d);
    if (d2 < best_d) best_d = d2, best = i;
  }
  std::fill(out, out + n, 0.0f);
  out[best] = 1.0f;
}

}  // namespace mc
