// CharacterSoundController: the robot's footsteps. The walking and running clips call PlayFootSound at each
// step; a little pitch spread keeps a long walk from sounding like a loop.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class AudioSource;

class CharacterSoundController : public Component {
 public:
  static constexpr float kMinPitch = 0.8f;
  static constexpr float kMaxPitch = 1.2f;

  Ref<AudioSource> AudioPlayer;
  AudioClipPtr FootSound;

  void PlayFootSound();
};

}  // namespace mc
