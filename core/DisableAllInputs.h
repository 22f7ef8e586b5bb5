// DisableAllInputs: releases every held stick and button when its object is hidden.
#pragma once

#include "platform/runtime/Component.h"

namespace mc {

class DisableAllInputs : public Component {
 public:
  void OnDisable() override;
};

}  // namespace mc
