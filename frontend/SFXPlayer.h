// SFXPlayer: plays the two power sounds (lightning attack, ground smash) for the scene.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/runtime/Component.h"

namespace mc {

class AudioSource;

class SFXPlayer : public Component {
 public:
  inline static Ref<SFXPlayer> Instance;

  Ref<AudioSource> AudioPlayer;
  AudioClipPtr LightningAttackSound;
  AudioClipPtr GroundSmashSound;

  void OnCreate() override;
  void OnDestroy() override;

  void PlayLightningAttackSound() { PlayOnce(LightningAttackSound); }
  void PlayGroundSmashSound() { PlayOnce(GroundSmashSound); }

 private:
  void PlayOnce(const AudioClipPtr& clip);
};

}  // namespace mc
