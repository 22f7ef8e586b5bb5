// Layer builders: states, the default state, any-state transitions and the IK pass.
#include "platform/anim/AnimatorControllerLayer.h"

#include "platform/anim/AnimatorController.h"

namespace mc {

// Appends states and transitions to a layer and hands back references for further set-up, which
// the deques keep valid as more are appended. Structural edits call Touch on the owning
// controller, so its next Compile resolves the names again; the controller must be alive for these
// calls.
AnimatorControllerLayer::AnimatorControllerLayer(AnimatorController* controller, std::string n, float weight)
    : name(std::move(n)), default_weight(weight), controller_(controller) {}

AnimatorState& AnimatorControllerLayer::AddState(std::string state_name, Motion motion) {
  states.emplace_back(controller_, std::move(state_name), std::move(motion));
  controller_->Touch();
  return states.back();
}
AnimatorControllerLayer& AnimatorControllerLayer::SetDefaultState(std::string state_name) {
  default_state = std::move(state_name);
  controller_->Touch();
  return *this;
}
AnimatorTransition& AnimatorControllerLayer::AddAnyStateTransition(std::string destination) {
  any_state_transitions.emplace_back(controller_, std::move(destination));
  controller_->Touch();
  return any_state_transitions.back();
}
AnimatorControllerLayer& AnimatorControllerLayer::SetIKPass(bool on) {
  // No Touch is needed: Compile does not read ik_pass, and the IK stage reads it directly.
  ik_pass = on;
  return *this;
}
int AnimatorControllerLayer::FindState(std::string_view state_name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == state_name) return static_cast<int>(i);
  return -1;
}

}  // namespace mc
