// RagDollResetter: returns a rag-doll part to its rest pose when its object is hidden for re-use.
#pragma once

#include "platform/runtime/Component.h"

namespace mc {

class RagDollResetter : public Component {
 public:
  void OnDisable() override;
};

}  // namespace mc
