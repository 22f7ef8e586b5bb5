// DeathDollPush: knocks a freshly shown rag-doll over, so its parts fall apart instead of standing stacked.
#pragma once

#include "platform/runtime/Component.h"

namespace mc {

class DeathDollPush : public Component {
 public:
  // Away from the player who felled it (backwards when there is none), up and over, so the fall reads from
  // behind the robot.
  float speed = 4.5f;  // metres per second
  float lift = 2.5f;   // metres per second upwards

  void OnEnable() override { pending_ = true; }
  void OnPhysicsStep() override;

 private:
  bool pending_ = false;  // the parts' bodies join the world after this component is enabled
};

}  // namespace mc
