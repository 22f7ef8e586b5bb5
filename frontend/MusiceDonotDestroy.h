// MusiceDonotDestroy: keeps its object across scene loads until a given build index is reached.
#pragma once

#include "platform/runtime/Component.h"

namespace mc {

class MusiceDonotDestroy : public Component {
 public:
  int whenDestroy = 0;  // build index from which the object is gone

  void OnStart() override;
  void OnUpdate() override;
};

}  // namespace mc
