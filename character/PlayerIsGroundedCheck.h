// PlayerIsGroundedCheck: a trigger sensor on the robot telling the quest flow whether it stands on "Env"
// ground.
#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class PlayerIsGroundedCheck : public Component {
 public:
  inline static Ref<PlayerIsGroundedCheck> Instance;

  bool isGrounded = false;

  void OnCreate() override;
  void OnDestroy() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};

}  // namespace mc
