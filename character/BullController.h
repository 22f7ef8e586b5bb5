// BullController: the horse (animal form). It turns and runs from "Horizontal" and "Vertical", and its
// buttons attack, jump, stomp with both legs and run.
#pragma once

#include "character/AnimBehaviour.h"

namespace mc {

class BullController : public AnimBehaviour {
 public:
  static constexpr float kRunFactor = 1.3f;   // each run press multiplies speed by this
  static constexpr float kRunEndSpeed = 20.0f;

  void OnPhysicsStep() override;
  void OnDisable() override;

  // Buttons.
  void AttackBullBtn();
  void Jump();
  void JumpBothLegs();
  void runningboolt();
  void runningboolF();
  void JumpBoolFalse();
  void Die();
  void ResetBullInputs();

 private:
  void PlaySound(const AudioClipPtr& clip);
  void StopBody();
};

}  // namespace mc
