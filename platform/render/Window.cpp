// SDL2 window and OpenGL context.
#include "platform/render/Window.h"

#include <SDL.h>

#include "platform/runtime/Log.h"

namespace mc {

// Owns one SDL window with its OpenGL context, and turns raw SDL events into a quit flag and
// fullscreen switches. Open works in stages (video subsystem, attributes, window, context); if the
// window or context fails it calls Close, which releases just the stages reached. The caller then
// alternates PumpEvents and SwapBuffers, and quit_ stays set until the next successful Open.
Window::~Window() { Close(); }

bool Window::Open(const WindowOptions& options, Log& log) {
  // Opening again first releases the earlier window and context; on a fresh object the checks in
  // Close find nothing to do.
  Close();
  // Only the video part of SDL: audio may be running from another subsystem.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
    log.Error(std::string("Cannot start SDL video: ") + SDL_GetError());
    return false;
  }
  video_initialised_ = true;
  gles_ = options.gles;
  // SDL uses these attributes when it creates the window and context, so they must be set before
  // SDL_CreateWindow. The reset drops values left by an earlier Open.
  SDL_GL_ResetAttributes();
  if (gles_) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    // GLSL wants #version ahead of any other code, and ES fragment shaders have no default float
    // precision, so one prefix carries both.
    glsl_prefix_ = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
  } else {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    glsl_prefix_ = "#version 330 core\n";
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  // The frame is drawn off screen and copied to the window, so the window needs no depth buffer.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                             options.height, flags);
  if (!window_) {
    // The error text is read before Close, whose own SDL calls could replace it.
    log.Error(std::string("Cannot open the window: ") + SDL_GetError());
    Close();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    log.Error(std::string("Cannot create the ") + (gles_ ? "OpenGL ES 3.0" : "OpenGL 3.3 core") +
              " context: " + SDL_GetError());
    Close();
    return false;
  }
  SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
  fullscreen_ = options.fullscreen;
  quit_ = false;
  if (!SetVsync(options.vsync) && options.vsync) log.Warning("Vsync is not available; frames are not paced");
  return true;
}

void Window::Close() {
  // Released in reverse order of creation, the context before its window. Clearing each field
  // makes a second call do nothing.
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  context_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (video_initialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  video_initialised_ = false;
}

bool Window::PumpEvents(const std::function<void(const SDL_Event&)>& handler) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) quit_ = true;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
    // A held key sends repeated key-down events; without the repeat test, holding F11 would keep
    // flipping the mode.
    if (event.type == SDL_KEYDOWN && !event.key.repeat) {
      SDL_Keycode key = event.key.keysym.sym;
      bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
      if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) ToggleFullscreen();
    }
    if (handler) handler(event);
  }
  return !quit_;
}

void Window::SwapBuffers() {
  if (window_) SDL_GL_SwapWindow(window_);
}

void Window::SetSize(int width, int height) {
  if (window_ && width > 0 && height > 0) SDL_SetWindowSize(window_, width, height);
}

void Window::SetFullscreen(bool fullscreen) {
  if (!window_) return;
  // The flag changes only when SDL accepts the switch, so the next toggle starts from the real
  // state.
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = fullscreen;
}

bool Window::SetVsync(bool vsync) {
  if (!context_) return false;
  bool ok = SDL_GL_SetSwapInterval(vsync ? 1 : 0) == 0;
  // After a refusal the flag follows the interval in force: a failed request for vsync with the
  // interval at 0 leaves vsync_ false.
  vsync_ = ok ? vsync : SDL_GL_GetSwapInterval() != 0;
  return ok;
}

Vec2 Window::Size() const {
  int w = 0, h = 0;
  if (window_) SDL_GetWindowSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 Window::DrawableSize() const {
  int w = 0, h = 0;
  if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace mc
