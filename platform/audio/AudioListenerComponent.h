// AudioListenerComponent: the per-camera listener. Sound is heard while at least one is active and enabled.
#pragma once

#include "platform/runtime/Component.h"

namespace mc {

class AudioSystem;

class AudioListenerComponent : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  AudioSystem* system_ = nullptr;
};

}  // namespace mc
