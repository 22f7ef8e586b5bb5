// PlayerMovementPre: a bare stick mover for test characters; moves the object's body (or its transform when
// it has none) by ("Horizontal", 0, "Vertical") x frame time x MoveSpeed every frame.
#pragma once

#include "platform/math/Math.h"
#include "platform/runtime/Component.h"

namespace mc {

class PlayerMovementPre : public Component {
 public:
  float MoveSpeed = 5.0f;

  void OnPhysicsStep() override;
  void OnUpdate() override;

 private:
  bool move_consumed_ = true;  // the last move target has been reached by a physics step
  Vec3 move_target_{0.0f};
};

}  // namespace mc
