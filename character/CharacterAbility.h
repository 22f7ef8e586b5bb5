// CharacterAbility: the base of every robot ability. The controller calls the hooks below on each ability
// in list order; an ability guards itself with the controller's shared flags.
#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class Collider;
class RobotController;
struct Collision;

class CharacterAbility : public Component {
 public:
  // The designer's per-ability switch; no code changes it.
  bool isAbilityActive = true;
  Ref<RobotController> playerController;

  // In slot order.
  virtual void InitAbility(RobotController& controller);
  virtual void UpdateSteps() {}
  virtual void FixedUpdateSteps() {}
  virtual void LateUpdateStep() {}  // not called by the controller
  virtual void UpdateAnimator() {}
  virtual void OnAnimatorMoveStep() {}
  virtual void OnAnimationIKUpdateStep() {}
  virtual void OnCollisonEnterSteps(const Collision& /*collision*/) {}
  virtual void OnCollisionStayStep(const Collision& /*collision*/) {}  // not called
  virtual void OnCollisionExitStep(const Collision& /*collision*/) {}  // not called
  virtual void OnTriggerEnterStep(Collider& /*collider*/) {}           // not called
  virtual void OnTriggerStayStep(Collider& /*collider*/) {}            // not called
  virtual void OnTriggerExitStep(Collider& /*collider*/) {}            // not called
  virtual void OnDead() = 0;

 protected:
  // The controller, or null before InitAbility (a death before the first frame reaches abilities that
  // were never initialised).
  RobotController* Controller() const { return playerController.Get(); }
};

}  // namespace mc
