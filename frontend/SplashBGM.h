// SplashBGM: marks the splash music object to survive scene loads; disabling it silences that music.
#pragma once

#include "platform/runtime/Component.h"

namespace mc {

class SplashBGM : public Component {
 public:
  void OnStart() override;
  // Later scenes stop the splash music by disabling this component (DisableSplashBGM), so the music on
  // this object stops with it.
  void OnDisable() override;
};

}  // namespace mc
