// AnimationEventReciever: switches the web's box volume on one second after its object appears.
#pragma once

#include "platform/runtime/Component.h"

namespace mc {

class AnimationEventReciever : public Component {
 public:
  static constexpr float kEnableDelay = 1.0f;  // game seconds

  void OnEnable() override;
  // Enables the first box volume on this object or, failing that, its nearest parent with one.
  void EnableCollider();
};

}  // namespace mc
