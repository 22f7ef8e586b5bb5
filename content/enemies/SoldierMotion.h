// SoldierMotion: tells the soldier's animation how fast its navigation agent is moving, so it runs or idles.
#pragma once

#include "platform/runtime/Component.h"

namespace mc {

class SoldierMotion : public Component {
 public:
  void OnUpdate() override;
};

}  // namespace mc
