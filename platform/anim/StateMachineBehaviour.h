// StateMachineBehaviour: per-animator object attached to a state, called on its entry, updates, root
// motion and exit.
#pragma once

namespace mc {

class Animator;
struct AnimatorStateInfo;

// Calls come from the animation pass, through the engine's exception guard, with the state's info at the
// moment of the call. Each state has at most one open visit: enter and exit strictly alternate.
class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;
  virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
  virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
  virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
  // In the root-motion stage, before the object's OnRootMotion hooks; DeltaPosition() is readable.
  virtual void OnStateMove(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
};

}  // namespace mc
