// Frame pacing for windowed runs.
#include "platform/render/WindowLoop.h"

#include <SDL.h>

#include "platform/render/Window.h"

namespace mc {

// Runs frames until the window closes, a quit is requested or the callback returns false, and
// returns how many ran, the stopping one included. Events are pumped first, so a close request
// ends the loop without another frame.
std::int64_t RunWindowLoop(Window& window, const std::function<bool(float dt)>& frame,
                           const std::function<void(const SDL_Event&)>& on_event, const WindowLoopOptions& options) {
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  const double min_spacing = options.max_fps > 0 ? 1.0 / options.max_fps : 0.0;
  std::uint64_t last = SDL_GetPerformanceCounter();
  std::int64_t frames = 0;
  while (window.IsOpen()) {
    if (!window.PumpEvents(on_event)) break;
    std::uint64_t now = SDL_GetPerformanceCounter();
    double elapsed = static_cast<double>(now - last) / frequency;
    if (elapsed < min_spacing) {
      SDL_Delay(static_cast<Uint32>((min_spacing - elapsed) * 1000.0));
      // With max_fps 50 and 5 ms elapsed, the wait is about 15 ms; reading the clock again puts
      // that wait into dt.
      now = SDL_GetPerformanceCounter();
      elapsed = static_cast<double>(now - last) / frequency;
    }
    last = now;
    float dt = options.fixed_dt > 0.0f ? options.fixed_dt : static_cast<float>(elapsed);
    ++frames;
    if (!frame(dt)) break;
  }
  return frames;
}

}  // namespace mc
