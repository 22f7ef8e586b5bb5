// SprintAddOnVariant: shows a comic-strip blur while the "Run" button is held.
#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class GameObject;

class SprintAddOnVariant : public Component {
 public:
  Ref<GameObject> BlurryComicStrip;

  void OnUpdate() override;
};

}  // namespace mc
