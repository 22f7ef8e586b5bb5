// KickDetector: shows the kick button while something kickable is in reach.
#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class GameObject;

class KickDetector : public Component {
 public:
  Ref<GameObject> KickButton;  // HUD object

  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void DeactivateKickButton();
};

}  // namespace mc
