// Transition builders: conditions, exit time, duration, offset and interruption.
#include "platform/anim/AnimatorTransition.h"

#include <algorithm>

#include "platform/anim/AnimatorController.h"

namespace mc {

// Describes one state change through calls that return the same transition, so settings can be
// chained in whatever order. A null controller is accepted here: the condition is stored and only
// the Touch call is skipped.
AnimatorTransition::AnimatorTransition(AnimatorController* controller, std::string dest)
    : destination(std::move(dest)), controller_(controller) {}

AnimatorTransition& AnimatorTransition::When(AnimatorConditionMode mode, std::string parameter, float threshold) {
  // The new condition's parameter_index stays at -1, which never holds, until Compile resolves the
  // name.
  conditions.push_back(AnimatorCondition{mode, std::move(parameter), threshold});
  if (controller_) controller_->Touch();
  return *this;
}
AnimatorTransition& AnimatorTransition::WithExitTime(float normalized) {
  has_exit_time = true;
  exit_time = normalized;
  return *this;
}
// Shares the duration field with WithFixedDuration, so the later call decides both value and unit.
// 0.25 on a state lasting 2 s means 0.5 s; negative values become 0.
AnimatorTransition& AnimatorTransition::WithDuration(float normalized) {
  has_fixed_duration = false;
  duration = std::max(0.0f, normalized);
  return *this;
}
AnimatorTransition& AnimatorTransition::WithFixedDuration(float seconds) {
  has_fixed_duration = true;
  duration = std::max(0.0f, seconds);
  return *this;
}
AnimatorTransition& AnimatorTransition::WithOffset(float normalized) {
  offset = normalized;
  return *this;
}
AnimatorTransition& AnimatorTransition::WithInterruption(InterruptionSource source, bool ordered) {
  interruption = source;
  ordered_interruption = ordered;
  return *this;
}
AnimatorTransition& AnimatorTransition::CanTransitionToSelf(bool allowed) {
  can_transition_to_self = allowed;
  return *this;
}

}  // namespace mc
