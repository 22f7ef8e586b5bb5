// Window: the game's SDL2 window with its OpenGL 3.3 core (or OpenGL ES 3.0) context: vsync, resizing,
// a fullscreen toggle, and the event pump that hands raw SDL events to the input layer.
#pragma once

#include <functional>
#include <string>

#include "platform/math/Math.h"

struct SDL_Window;
union SDL_Event;

namespace mc {

class Log;

struct WindowOptions {
  std::string title = "mechcity";
  int width = 1280;
  int height = 720;
  bool vsync = true;
  bool resizable = true;
  bool fullscreen = false;
  bool gles = false;    // an OpenGL ES 3.0 context instead of OpenGL 3.3 core
  bool hidden = false;  // for off-screen runs under a virtual display
};

class Window {
 public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Opens the window and makes its context current; false (with a log line) when it cannot.
  bool Open(const WindowOptions& options, Log& log);
  void Close();
  bool IsOpen() const { return window_ != nullptr; }

  // Handles pending events: each goes to the handler (if any). F11 and Alt+Enter also toggle
  // fullscreen. False once the window was asked to close.
  bool PumpEvents(const std::function<void(const SDL_Event&)>& handler = {});
  bool QuitRequested() const { return quit_; }
  void SwapBuffers();

  // Window size in screen units (a fullscreen window keeps it for when it leaves fullscreen).
  void SetSize(int width, int height);
  void SetFullscreen(bool fullscreen);
  void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
  bool IsFullscreen() const { return fullscreen_; }
  // False when the driver refuses.
  bool SetVsync(bool vsync);
  bool Vsync() const { return vsync_; }

  Vec2 Size() const;          // window size in screen units
  Vec2 DrawableSize() const;  // in pixels, which differ on high-density screens
  bool IsGles() const { return gles_; }
  // First lines of every shader: the #version line of the context (and precision for ES).
  const std::string& GlslPrefix() const { return glsl_prefix_; }
  SDL_Window* Handle() const { return window_; }

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool video_initialised_ = false;
  bool fullscreen_ = false;
  bool vsync_ = false;
  bool gles_ = false;
  bool quit_ = false;
  std::string glsl_prefix_;
};

}  // namespace mc
