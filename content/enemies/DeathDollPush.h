// DeathDollPush: knocks a freshly shown rag-doll over, so its parts fall apart instead of standing stacked.
#pragma once

#include "platform/runtime/Component.h"

namespace mc {

class DeathDollPush : public Component {
 public:
  float speed = 2.5f;  // metres per second backwards, away from the shot that killed it
  float lift = 1.0f;   // metres per second upwards

  void OnEnable() override { pending_ = true; }
  void OnPhysicsStep() override;

 private:
  bool pending_ = false;  // the parts' bodies join the world after this component is enabled
};

}  // namespace mc
