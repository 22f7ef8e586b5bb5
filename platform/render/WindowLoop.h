// The windowed run loop: events, then one frame, until the window closes or the frame says stop.
#pragma once

#include <cstdint>
#include <functional>

union SDL_Event;

namespace mc {

class Window;

struct WindowLoopOptions {
  float fixed_dt = 0.0f;  // > 0: every frame advances by this much; otherwise by the real time passed
  int max_fps = 0;        // > 0: frames are spaced at least 1/max_fps apart (on top of vsync)
};

// Each turn pumps the window's events into on_event, then calls frame(dt); a frame that returns false,
// or a request to close the window, ends the loop. Returns the number of frames run.
std::int64_t RunWindowLoop(Window& window, const std::function<bool(float dt)>& frame,
                           const std::function<void(const SDL_Event&)>& on_event = {},
                           const WindowLoopOptions& options = {});

}  // namespace mc
