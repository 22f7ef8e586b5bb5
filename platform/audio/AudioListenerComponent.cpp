// AudioListenerComponent: registers with the audio system while enabled.
#include "platform/audio/AudioListenerComponent.h"

#include "platform/audio/AudioSystem.h"

namespace mc {

void AudioListenerComponent::OnEnable() {
  system_ = AudioSystem::Of(GetEngine());
  if (system_) system_->AddListener(this);
}

void AudioListenerComponent::OnDisable() {
  if (system_) system_->RemoveListener(this);
  system_ = nullptr;
}

}  // namespace mc
