// DontDestroyGO: marks its object to survive scene loads.
#pragma once

#include "platform/runtime/Component.h"

namespace mc {

class DontDestroyGO : public Component {
 public:
  void OnCreate() override;
};

}  // namespace mc
