// State builders: transitions, tag, speed and behaviour factories.
#include "platform/anim/AnimatorState.h"

#include "platform/anim/AnimatorController.h"

namespace mc {

// Builds up a state through calls that can be chained: the setters and AddBehaviourFactory return
// the state itself, while AddTransition returns the new transition so that its conditions and
// timing can be set next. The controller pointer is used without a null check, so it must be valid
// and outlive these calls.
AnimatorState::AnimatorState(AnimatorController* controller, std::string n, Motion m)
    : name(std::move(n)), motion(std::move(m)), controller_(controller) {}

AnimatorTransition& AnimatorState::AddTransition(std::string destination) {
  transitions.emplace_back(controller_, std::move(destination));
  controller_->Touch();
  return transitions.back();
}
AnimatorState& AnimatorState::SetTag(std::string t) {
  tag = std::move(t);
  return *this;
}
AnimatorState& AnimatorState::SetSpeed(float s) {
  speed = s;
  return *this;
}
AnimatorState& AnimatorState::SetSpeedParameter(std::string parameter) {
  speed_parameter = std::move(parameter);
  controller_->Touch();
  return *this;
}
AnimatorState& AnimatorState::AddBehaviourFactory(BehaviourFactory factory) {
  behaviours.push_back(std::move(factory));
  controller_->Touch();
  return *this;
}

}  // namespace mc
