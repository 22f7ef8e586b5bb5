// Resetter: returns a pooled civilian or car to its first state before the population re-uses it, by tag.
#pragma once

#include "platform/runtime/Component.h"

namespace mc {

class Resetter : public Component {
 public:
  void ResetToOriginalState();
};

}  // namespace mc
