// HitDetectorTest: a diagnostic that logs every collision its body meets (used on a spine collider).
#pragma once

#include "platform/runtime/Component.h"

namespace mc {

class HitDetectorTest : public Component {
 public:
  void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace mc
