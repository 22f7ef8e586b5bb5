// AudioVoice: one sound the mixer should be playing now, as the main thread sees it.
#pragma once

#include <cstdint>

#include "platform/audio/AudioClip.h"

namespace mc {

struct AudioVoice {
  std::uint64_t id = 0;
  AudioClipPtr clip;
  // Where a new voice starts, in seconds into the clip; also where it jumps when seek_serial changes.
  double start_time = 0.0;
  std::uint32_t seek_serial = 0;
  float gain = 1.0f;  // everything that scales it: source volume, mute, listener volume and enable
  float pitch = 1.0f;
  bool loop = false;
  bool paused = false;
};

}  // namespace mc
