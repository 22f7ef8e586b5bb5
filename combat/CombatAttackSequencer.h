// CombatAttackSequencer: numbers the attacks of a combo. Entering its state publishes the step as the
// animation int "combatId"; leaving it moves on to the next step, back to 0 after the last.
#pragma once

#include "platform/anim/StateMachineBehaviour.h"

namespace mc {

class CombatAttackSequencer : public StateMachineBehaviour {
 public:
  CombatAttackSequencer() = default;
  explicit CombatAttackSequencer(int steps) : max(steps) {}

  int max = 4;  // steps in the combo

  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
  void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layer) override;

  int Index() const { return index_; }

 private:
  int index_ = 0;  // kept across pauses and weapon changes: only leaving the state moves it
};

}  // namespace mc
