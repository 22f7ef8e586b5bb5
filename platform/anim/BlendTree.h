// BlendTree: clips blended by one float parameter (1D) or two (2D), with weights that sum to 1.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/math/Math.h"

namespace mc {

// Children beyond this are ignored (and reported when the controller is compiled).
inline constexpr size_t kMaxBlendChildren = 16;

enum class BlendTreeType {
  Simple1D,     // linear between the two nearest thresholds, clamped at the ends
  Freeform2D,   // gradient-band interpolation over the children's positions
};

struct BlendTreeChild {
  std::shared_ptr<AnimationClip> clip;
  float threshold = 0.0f;  // 1D
  Vec2 position{0.0f};     // 2D
};

// Children share the state's normalised time, so a tree's length is the weighted mean of its children's.
class BlendTree {
 public:
  BlendTree(BlendTreeType type, std::string parameter_x, std::string parameter_y = {});
  static std::shared_ptr<BlendTree> Create1D(std::string parameter) {
    return std::make_shared<BlendTree>(BlendTreeType::Simple1D, std::move(parameter));
  }
  static std::shared_ptr<BlendTree> Create2D(std::string parameter_x, std::string parameter_y) {
    return std::make_shared<BlendTree>(BlendTreeType::Freeform2D, std::move(parameter_x), std::move(parameter_y));
  }

  // 1D children are kept sorted by threshold. Past kMaxBlendChildren children are dropped.
  BlendTree& AddChild(std::shared_ptr<AnimationClip> clip, float threshold);
  BlendTree& AddChild(std::shared_ptr<AnimationClip> clip, const Vec2& position);

  BlendTreeType Type() const { return type_; }
  const std::string& ParameterX() const { return parameter_x_; }
  const std::string& ParameterY() const { return parameter_y_; }
  const std::vector<BlendTreeChild>& Children() const { return children_; }
  size_t ChildCount() const { return children_.size(); }
  size_t DroppedChildren() const { return dropped_; }

  // Writes ChildCount() weights for the parameter values x (and y).
  void Weights(float x, float y, float* out) const;

 private:
  void Weights1D(float x, float* out) const;
  void Weights2D(const Vec2& p, float* out) const;

  BlendTreeType type_;
  std::string parameter_x_;
  std::string parameter_y_;
  std::vector<BlendTreeChild> children_;
  size_t dropped_ = 0;
};

}  // namespace mc
