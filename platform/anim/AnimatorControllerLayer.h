// AnimatorControllerLayer: one state machine of a controller, with its weight, states and any-state
// transitions.
#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "platform/anim/AnimatorState.h"

namespace mc {

class AnimatorControllerLayer {
 public:
  AnimatorControllerLayer(AnimatorController* controller, std::string name, float default_weight);

  // The first state added is the default state unless another is named.
  AnimatorState& AddState(std::string name, Motion motion = {});
  AnimatorControllerLayer& SetDefaultState(std::string name);
  // Checked before the current state's transitions, also while a transition plays.
  AnimatorTransition& AddAnyStateTransition(std::string destination);
  // Layers with the IK pass on get OnIK(layer) calls; on by default for the first layer only.
  AnimatorControllerLayer& SetIKPass(bool on);

  // -1 when there is no such state.
  int FindState(std::string_view name) const;

  std::string name;
  float default_weight;
  bool ik_pass = false;
  std::string default_state;
  std::deque<AnimatorState> states;
  std::deque<AnimatorTransition> any_state_transitions;

  int default_state_index = -1;  // resolved by Compile

 private:
  AnimatorController* controller_;
};

}  // namespace mc
