// CombatAttackSequencer: the combo step counter.
#include "combat/CombatAttackSequencer.h"

#include "platform/anim/Animator.h"

namespace mc {

// Publishes the step on entry and advances it on exit, so with max at 4 successive entries give 0,
// 1, 2, 3, 0.
void CombatAttackSequencer::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  animator.SetInteger("combatId", index_);
}

void CombatAttackSequencer::OnStateExit(Animator&, const AnimatorStateInfo&, int) {
  index_ = index_ >= max - 1 ? 0 : index_ + 1;
}

}  // namespace mc
