// PlayerInvincibilitySequence: keeps the player unhurt while its object (a scripted sequence) is shown.
#pragma once

#include "platform/runtime/Component.h"

namespace mc {

class PlayerInvincibilitySequence : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace mc
