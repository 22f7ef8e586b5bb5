// AnimatorState: a named state of a layer with its motion, speed, transitions and behaviours.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorTransition.h"
#include "platform/anim/BlendTree.h"
#include "platform/anim/StateMachineBehaviour.h"

namespace mc {

// What a state plays: one clip, a blend tree, or nothing (an empty state lasts 1 s and does not move).
struct Motion {
  Motion() = default;
  Motion(std::shared_ptr<AnimationClip> c) : clip(std::move(c)) {}
  Motion(std::shared_ptr<BlendTree> t) : tree(std::move(t)) {}
  std::shared_ptr<AnimationClip> clip;
  std::shared_ptr<BlendTree> tree;
};

using BehaviourFactory = std::function<std::unique_ptr<StateMachineBehaviour>()>;

class AnimatorState {
 public:
  AnimatorState(AnimatorController* controller, std::string name, Motion motion);

  AnimatorTransition& AddTransition(std::string destination);
  AnimatorState& SetTag(std::string tag);
  AnimatorState& SetSpeed(float speed);
  // The state's speed is multiplied by this float parameter's value.
  AnimatorState& SetSpeedParameter(std::string parameter);
  // Every animator gets its own instance of T, built from copies of args.
  template <class T, class... A>
  AnimatorState& AddBehaviour(A... args) {
    return AddBehaviourFactory([args...]() -> std::unique_ptr<StateMachineBehaviour> {
      return std::make_unique<T>(args...);
    });
  }
  AnimatorState& AddBehaviourFactory(BehaviourFactory factory);

  std::string name;
  std::string tag;
  Motion motion;
  float speed = 1.0f;
  std::string speed_parameter;
  std::deque<AnimatorTransition> transitions;  // deque: references handed out stay valid
  std::vector<BehaviourFactory> behaviours;

  int speed_parameter_index = -1;  // resolved by Compile

 private:
  AnimatorController* controller_;
};

}  // namespace mc
