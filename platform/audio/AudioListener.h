// AudioListener: the global listener's controls, as game code calls them (volume 0..1, pause).
#pragma once

namespace mc {

class Engine;

// Forwards to the engine's AudioSystem; without one, setting does nothing and reading gives volume 1,
// not paused.
class AudioListener {
 public:
  static void SetVolume(Engine& engine, float volume);
  static float Volume(const Engine& engine);
  static void SetPaused(Engine& engine, bool paused);
  static bool Paused(const Engine& engine);
};

}  // namespace mc
