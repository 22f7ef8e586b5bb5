// ButtonHandAnimator: a pointing hand over a gameplay button, shown when the bus asks for it.
#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class GameObject;

class ButtonHandAnimator : public Component {
 public:
  Ref<GameObject> hand;  // the pointing-hand image

  // Hides the hand and listens for the hand notice while enabled.
  void OnEnable() override;
  void OnDisable() override;
  void TriggerHandAnimation();
};

}  // namespace mc
