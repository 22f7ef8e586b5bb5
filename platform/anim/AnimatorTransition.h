// AnimatorTransition: a state change with conditions, exit time, duration and interruption rules.
#pragma once

#include <string>
#include <vector>

namespace mc {

class AnimatorController;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

// "float", "int", "bool" or "trigger", for log lines.
inline const char* TypeName(AnimatorParameterType t) {
  switch (t) {
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Int: return "int";
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Trigger: return "trigger";
  }
  return "?";
}

enum class AnimatorConditionMode {
  If,        // bool true, or trigger set
  IfNot,     // bool false
  Greater,   // int or float above the threshold
  Less,      // int or float below the threshold
  Equals,    // int (or float, exactly) equal to the threshold
  NotEqual,
};

struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  std::string parameter;
  float threshold = 0.0f;
  // Resolved by AnimatorController::Compile; -1 when the parameter is unknown or of the wrong type,
  // which makes the condition never hold.
  int parameter_index = -1;
  AnimatorParameterType parameter_type = AnimatorParameterType::Float;
};

// Which other transitions may cut in while this one plays.
enum class InterruptionSource {
  None,
  Current,          // the transitions of the state being left
  Next,             // the transitions of the state being entered
  CurrentThenNext,
  NextThenCurrent,
};

class AnimatorTransition {
 public:
  AnimatorTransition(AnimatorController* controller, std::string destination);

  // Conditions, all of which must hold (a transition with none needs an exit time).
  AnimatorTransition& When(AnimatorConditionMode mode, std::string parameter, float threshold = 0.0f);
  AnimatorTransition& If(std::string parameter) { return When(AnimatorConditionMode::If, std::move(parameter)); }
  AnimatorTransition& IfNot(std::string parameter) {
    return When(AnimatorConditionMode::IfNot, std::move(parameter));
  }
  AnimatorTransition& Greater(std::string parameter, float threshold) {
    return When(AnimatorConditionMode::Greater, std::move(parameter), threshold);
  }
  AnimatorTransition& Less(std::string parameter, float threshold) {
    return When(AnimatorConditionMode::Less, std::move(parameter), threshold);
  }
  AnimatorTransition& Equals(std::string parameter, float threshold) {
    return When(AnimatorConditionMode::Equals, std::move(parameter), threshold);
  }
  AnimatorTransition& NotEqual(std::string parameter, float threshold) {
    return When(AnimatorConditionMode::NotEqual, std::move(parameter), threshold);
  }

  // Exit time in the source state's normalised time. Below 1 on a looping state it is reached once per
  // loop (at that fraction); otherwise it is reached once the state's time is at or past it.
  AnimatorTransition& WithExitTime(float normalized);
  // Duration as a fraction of the source state's length (at its current speed), or in seconds.
  AnimatorTransition& WithDuration(float normalized);
  AnimatorTransition& WithFixedDuration(float seconds);
  // Normalised time at which the destination starts.
  AnimatorTransition& WithOffset(float normalized);
  AnimatorTransition& WithInterruption(InterruptionSource source, bool ordered = true);
  // Any-state transitions only: whether it may restart the state it leads to while that state plays.
  AnimatorTransition& CanTransitionToSelf(bool allowed);

  std::string destination;
  std::vector<AnimatorCondition> conditions;
  bool has_exit_time = false;
  float exit_time = 1.0f;
  bool has_fixed_duration = true;
  float duration = 0.25f;
  float offset = 0.0f;
  InterruptionSource interruption = InterruptionSource::None;
  // Interruption by the source state's transitions only by those listed before this one.
  bool ordered_interruption = true;
  bool can_transition_to_self = false;

  // Resolved by Compile: the destination's index in the layer, or -1 (the transition is then never taken).
  int destination_index = -1;

 private:
  AnimatorController* controller_;
};

}  // namespace mc
