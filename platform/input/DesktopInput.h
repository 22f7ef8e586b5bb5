// DesktopInput: the desktop device layer. It consumes SDL events (keyboard, mouse, wheel, game
// controllers, touch fingers, window focus and size) and writes the input registry through the bindings
// (InputBindings.h: settings "bind.NAME", "axis.NAME") and the UI's pointer queue.
//
// Every key is also written to the registry's keys by its name ("W", "Escape", "F3"), mouse buttons to its
// pointer buttons (0 left, 1 right, 2 middle) and fingers to its touches. While the cursor is free the mouse
// is UI pointer 0 (the left button presses) and mouse-bound buttons do not fire; while it is locked
// (InputRegistry::SetCursorLocked, applied with SDL relative mouse mode) its movement feeds the Mouse:X/Y
// axes and its buttons feed their bindings. Touches are UI pointers 1, 2, ... whatever the lock.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string_view>
#include <vector>

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_gamecontroller.h>

#include "platform/input/InputBindings.h"
#include "platform/input/InputRegistry.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/PointerEvent.h"

namespace mc {

class DesktopInput : public EngineSystem {
 public:
  // Reads the bindings from the engine's settings.
  explicit DesktopInput(Engine& engine);
  ~DesktopInput() override;

  // Reads the settings again (after they changed).
  void ReloadBindings();
  const InputBindings& Bindings() const { return bindings_; }

  void HandleEvent(const SDL_Event& event);
  // A key pressed or released by name ("D", "Space") as if on the keyboard, bindings included, so scripts
  // and players are the same to the game. False for a name the key table does not know.
  bool SimulateKey(std::string_view name, bool down);
  // The window's size in SDL window coordinates and its drawable size in pixels (they differ on high-DPI
  // screens); UI pointers are drawable pixels. Size-change events keep the ratio.
  void SetWindowSize(Vec2 window, Vec2 drawable);

  // Applies the registry's cursor lock request.
  void EndOfFrame() override;
  bool CursorLockApplied() const { return lock_applied_; }

 private:
  struct Controller {
    SDL_GameController* handle = nullptr;
    float axes[SDL_CONTROLLER_AXIS_MAX] = {};
    bool buttons[SDL_CONTROLLER_BUTTON_MAX] = {};
  };

  void SyncCursorLock();
  void OnKey(const SDL_KeyboardEvent& key);
  void OnMouseMotion(const SDL_MouseMotionEvent& motion);
  void OnMouseButton(const SDL_MouseButtonEvent& button);
  void OnFinger(const SDL_TouchFingerEvent& finger);
  void OnControllerAdded(int device_index);
  void OnControllerRemoved(SDL_JoystickID id);
  void OnWindow(const SDL_WindowEvent& window);
  void AddMouseDelta(AxisInput::Kind kind, float amount);
  // Lets go of everything the keyboard and mouse hold (focus lost).
  void ReleaseKeyboardAndMouse();
  void CancelMousePointer();
  void QueuePointer(int id, PointerPhase phase, Vec2 position);

  bool ButtonInputHeld(const ButtonInput& input) const;
  float AxisInputValue(const AxisInput& input) const;
  float Stick(float raw) const;
  // Recomputes the bound buttons and axes from the device state and writes the ones that changed.
  void Refresh();

  Engine& engine_;
  InputRegistry& registry_;
  InputRegistry::Source source_;
  InputBindings bindings_;
  std::vector<bool> button_held_;
  std::vector<float> axis_value_;

  std::set<SDL_Keycode> keys_down_;
  std::uint32_t bound_mouse_buttons_ = 0;  // bit per SDL button, only while the cursor is locked
  std::map<SDL_JoystickID, Controller> controllers_;
  std::map<SDL_FingerID, int> fingers_;  // SDL finger to UI pointer id
  bool mouse_pointer_down_ = false;
  bool lock_applied_ = false;
  Vec2 pixels_per_point_{1.0f};
  Vec2 drawable_size_{0.0f};
};

}  // namespace mc
