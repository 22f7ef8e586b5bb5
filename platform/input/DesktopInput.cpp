// SDL events into the registry (through the bindings) and the UI pointer queue.
#include "platform/input/DesktopInput.h"

#include <algorithm>
#include <cmath>

#include <SDL2/SDL.h>

#include "platform/input/KeyNames.h"
#include "platform/ui/UiSystem.h"

namespace mc {

namespace {

// Translates SDL events into raw key, mouse and touch state in the registry, named buttons and
// axes resolved through the bindings, and pointer events for the UI. Key, controller and locked
// mouse button handlers record device state and then call Refresh, which evaluates the bindings
// again and writes what changed; mouse movement and the wheel skip Refresh and are added as
// deltas. The cursor lock decides whether mouse motion and buttons drive the bindings or the UI
// pointer, so HandleEvent syncs it before dispatching.
constexpr float kTriggerPressed = 0.5f;

// Registry pointer buttons: 0 left, 1 right, 2 middle, then the side buttons.
int PointerButtonIndex(Uint8 sdl_button) {
  switch (sdl_button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    case SDL_BUTTON_X2: return 4;
    // Tells OnMouseButton to leave the registry's mouse buttons alone.
    default: return -1;
  }
}

// A tie keeps a, so of two equal and opposite inputs the first one folded in wins; -0.8 beats 0.5.
float LargerMagnitude(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }

}  // namespace

DesktopInput::DesktopInput(Engine& engine)
    : engine_(engine), registry_(engine.Input()), source_(engine.Input().NewSource()) {
  ReloadBindings();
}

DesktopInput::~DesktopInput() {
  // The handle can be null, as axis and button events create entries for pads that were not opened
  // here.
  for (auto& [id, controller] : controllers_)
    if (controller.handle) SDL_GameControllerClose(controller.handle);
}

void DesktopInput::ReloadBindings() {
  // What the old bindings hold is let go before the new ones are read.
  for (std::size_t i = 0; i < button_held_.size(); ++i)
    if (button_held_[i]) registry_.SetButton(bindings_.Buttons()[i].name, source_, false);
  for (std::size_t i = 0; i < axis_value_.size(); ++i)
    if (axis_value_[i] != 0.0f) registry_.SetAxis(bindings_.Axes()[i].name, source_, 0.0f);
  bindings_ = InputBindings::FromSettings(engine_.GetSettings(), engine_.GetLog());
  // These arrays match the binding lists by index, so they are resized before Refresh reads them.
  // Starting from false and 0 makes Refresh press again whatever is still physically held.
  button_held_.assign(bindings_.Buttons().size(), false);
  axis_value_.assign(bindings_.Axes().size(), 0.0f);
  Refresh();
}

void DesktopInput::SetWindowSize(Vec2 window, Vec2 drawable) {
  drawable_size_ = drawable;
  // A 1280x720 window with a 2560x1440 drawable gives 2 on both axes, so a mouse at (100, 50)
  // lands on pixel (200, 100). An empty window falls back to 1 instead of dividing by zero.
  pixels_per_point_ = (window.x > 0.0f && window.y > 0.0f) ? drawable / window : Vec2(1.0f);
}

// Applies a lock change made during the frame even when no event arrives to trigger it.
void DesktopInput::EndOfFrame() { SyncCursorLock(); }

void DesktopInput::SyncCursorLock() {
  const bool want = registry_.CursorLocked();
  if (want == lock_applied_) return;
  lock_applied_ = want;
  // Without SDL video only the mode call is skipped; the mouse still changes roles.
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetRelativeMouseMode(want ? SDL_TRUE : SDL_FALSE);
  // The mouse changes roles: a press held across the switch belongs to neither.
  bound_mouse_buttons_ = 0;
  CancelMousePointer();
  Refresh();
}

void DesktopInput::HandleEvent(const SDL_Event& event) {
  // The game may have changed the lock since the last event, and this one must be routed by the
  // new state.
  SyncCursorLock();
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: OnKey(event.key); break;
    case SDL_MOUSEMOTION: OnMouseMotion(event.motion); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: OnMouseButton(event.button); break;
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
      const float notches = static_cast<float>(event.wheel.y);
      // A flipped wheel reports the opposite sign, so negating it gives the same direction on
      // either setting.
      AddMouseDelta(AxisInput::Kind::MouseWheel, event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches : notches);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: OnFinger(event.tfinger); break;
    case SDL_CONTROLLERDEVICEADDED: OnControllerAdded(event.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: OnControllerRemoved(event.cdevice.which); break;
    case SDL_CONTROLLERAXISMOTION: {
      const int axis = event.caxis.axis;
      if (axis < 0 || axis >= SDL_CONTROLLER_AXIS_MAX) break;
      // SDL's range is lopsided: -32768 / 32767 falls slightly below -1 and is clamped.
      float v = std::clamp(static_cast<float>(event.caxis.value) / 32767.0f, -1.0f, 1.0f);
      const bool trigger = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
      // Sticks report down as positive; the game's axes are up positive.
      if (axis == SDL_CONTROLLER_AXIS_LEFTY || axis == SDL_CONTROLLER_AXIS_RIGHTY) v = -v;
      // Triggers rest at 0 and skip the dead zone; sticks pass through it. Indexing creates the
      // entry if this pad has none yet.
      controllers_[event.caxis.which].axes[axis] = trigger ? std::max(v, 0.0f) : Stick(v);
      Refresh();
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const int button = event.cbutton.button;
      if (button < 0 || button >= SDL_CONTROLLER_BUTTON_MAX) break;
      controllers_[event.cbutton.which].buttons[button] = event.type == SDL_CONTROLLERBUTTONDOWN;
      Refresh();
      break;
    }
    case SDL_WINDOWEVENT: OnWindow(event.window); break;
    default: break;
  }
}

bool DesktopInput::SimulateKey(std::string_view name, bool down) {
  SDL_Keycode code = KeyFromName(name);
  if (code == SDLK_UNKNOWN) return false;
  // Zeroed so that repeat is 0; OnKey would ignore the event otherwise.
  SDL_KeyboardEvent key{};
  key.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  key.state = down ? SDL_PRESSED : SDL_RELEASED;
  key.keysym.sym = code;
  OnKey(key);
  return true;
}

void DesktopInput::OnKey(const SDL_KeyboardEvent& key) {
  if (key.repeat) return;
  const bool down = key.type == SDL_KEYDOWN;
  const std::string name = KeyName(key.keysym.sym);
  // A key without a name is not reported here but still counts for bindings, which look it up by
  // key code.
  if (!name.empty()) registry_.SetKey(name, down);
  if (down)
    keys_down_.insert(key.keysym.sym);
  else
    keys_down_.erase(key.keysym.sym);
  Refresh();
}

void DesktopInput::OnMouseMotion(const SDL_MouseMotionEvent& motion) {
  if (motion.which == SDL_TOUCH_MOUSEID) return;  // touches arrive as fingers too
  const Vec2 position = Vec2(static_cast<float>(motion.x), static_cast<float>(motion.y)) * pixels_per_point_;
  registry_.SetMousePosition(position);
  if (lock_applied_) {
    // Movement stays in the units SDL reports, unlike the position, which is scaled to pixels.
    AddMouseDelta(AxisInput::Kind::MouseX, static_cast<float>(motion.xrel));
    // SDL's y grows downwards, so moving up by 5 arrives as -5 and is added as +5.
    AddMouseDelta(AxisInput::Kind::MouseY, -static_cast<float>(motion.yrel));
  } else if (mouse_pointer_down_) {
    QueuePointer(0, PointerPhase::Move, position);
  }
}

void DesktopInput::OnMouseButton(const SDL_MouseButtonEvent& button) {
  if (button.which == SDL_TOUCH_MOUSEID) return;
  const bool down = button.type == SDL_MOUSEBUTTONDOWN;
  const Vec2 position = Vec2(static_cast<float>(button.x), static_cast<float>(button.y)) * pixels_per_point_;
  registry_.SetMousePosition(position);
  // Raw button state is recorded whether or not the cursor is locked; only what follows depends on
  // the lock.
  if (int index = PointerButtonIndex(button.button); index >= 0) registry_.SetMouseButton(index, down);
  if (lock_applied_) {
    // One bit per SDL button number, the same number ButtonInputHeld shifts by.
    const std::uint32_t bit = 1u << button.button;
    bound_mouse_buttons_ = down ? (bound_mouse_buttons_ | bit) : (bound_mouse_buttons_ & ~bit);
    Refresh();
    return;
  }
  if (button.button != SDL_BUTTON_LEFT) return;
  if (down) {
    if (mouse_pointer_down_) return;
    mouse_pointer_down_ = true;
    // Pointer 0 is the mouse. The flag set above ensures that Move, Up and Cancel are only queued
    // after a Down.
    QueuePointer(0, PointerPhase::Down, position);
  } else if (mouse_pointer_down_) {
    mouse_pointer_down_ = false;
    QueuePointer(0, PointerPhase::Up, position);
  }
}

void DesktopInput::OnFinger(const SDL_TouchFingerEvent& finger) {
  if (finger.touchId == SDL_MOUSE_TOUCHID) return;  // the mouse pretending to be a finger
  Vec2 size = drawable_size_;
  if (size.x <= 0.0f || size.y <= 0.0f) {
    const UiSystem* ui = engine_.GetSystem<UiSystem>();
    size = ui ? ui->ScreenSize() : UiSystem::kDefaultScreenSize;
  }
  // SDL gives finger positions as fractions of the window: (0.5, 0.25) on 1920x1080 becomes (960,
  // 270).
  const Vec2 position = Vec2(finger.x, finger.y) * size;
  auto it = fingers_.find(finger.fingerId);
  if (finger.type == SDL_FINGERDOWN) {
    if (it != fingers_.end()) return;
    // The smallest free pointer id, so ids stay small however many fingers came and went.
    int id = 1;
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == id; })) ++id;
    // With ids 1 and 2 in use, lifting finger 1 lets the next finger take 1 again.
    fingers_[finger.fingerId] = id;
    registry_.SetTouch(id, position);
    QueuePointer(id, PointerPhase::Down, position);
    return;
  }
  // A move or lift with no recorded press has no pointer id, so it is dropped.
  if (it == fingers_.end()) return;
  const int id = it->second;
  if (finger.type == SDL_FINGERMOTION) {
    registry_.SetTouch(id, position);
    QueuePointer(id, PointerPhase::Move, position);
  } else {
    registry_.EndTouch(id);
    QueuePointer(id, PointerPhase::Up, position);
    fingers_.erase(it);
  }
}

void DesktopInput::OnControllerAdded(int device_index) {
  // Only a running controller subsystem can open the pad; its events arrive by instance id either way.
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
  SDL_GameController* handle = SDL_GameControllerOpen(device_index);
  if (!handle) {
    engine_.GetLog().Warning(std::string("Input: cannot open game controller: ") + SDL_GetError());
    return;
  }
  // The device index is only a place in SDL's current list; later events name the pad by instance
  // id, so that is the key.
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle));
  // May find an entry made by an earlier event; its axes and buttons are kept and only the handle
  // changes.
  Controller& c = controllers_[id];
  if (c.handle && c.handle != handle) SDL_GameControllerClose(c.handle);
  c.handle = handle;
  engine_.GetLog().Info(std::string("Input: game controller ") + (SDL_GameControllerName(handle) ? SDL_GameControllerName(handle) : "?"));
}

void DesktopInput::OnControllerRemoved(SDL_JoystickID id) {
  auto it = controllers_.find(id);
  if (it == controllers_.end()) return;
  if (it->second.handle) SDL_GameControllerClose(it->second.handle);
  controllers_.erase(it);
  // With the entry gone, whatever this pad alone was holding is released.
  Refresh();
}

void DesktopInput::OnWindow(const SDL_WindowEvent& window) {
  switch (window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      // The event gives the size in window points, so the ratio from SetWindowSize turns it into
      // pixels.
      drawable_size_ = Vec2(static_cast<float>(window.data1), static_cast<float>(window.data2)) * pixels_per_point_;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // Key-up events go to the window that has focus; without this a key held while switching away sticks.
      ReleaseKeyboardAndMouse();
      break;
    default: break;
  }
}

void DesktopInput::ReleaseKeyboardAndMouse() {
  for (SDL_Keycode key : keys_down_)
    if (const std::string name = KeyName(key); !name.empty()) registry_.SetKey(name, false);
  keys_down_.clear();
  // Covers the indices 0 to 4 that PointerButtonIndex can return.
  for (int i = 0; i < 5; ++i) registry_.SetMouseButton(i, false);
  bound_mouse_buttons_ = 0;
  CancelMousePointer();
  // Runs after the key set and mouse bits are cleared, so bindings held by them let go; controller
  // state is untouched and stays held.
  Refresh();
}

void DesktopInput::CancelMousePointer() {
  if (!mouse_pointer_down_) return;
  // Once this is cleared, the real button release that follows queues no Up after the Cancel.
  mouse_pointer_down_ = false;
  QueuePointer(0, PointerPhase::Cancel, registry_.MousePosition());
}

void DesktopInput::QueuePointer(int id, PointerPhase phase, Vec2 position) {
  // Without a UI system the pointer event is dropped, while the registry has already been updated
  // by the caller.
  if (UiSystem* ui = engine_.GetSystem<UiSystem>()) ui->QueuePointer(PointerEvent{id, phase, position});
}

void DesktopInput::AddMouseDelta(AxisInput::Kind kind, float amount) {
  if (amount == 0.0f) return;
  // Each matching input adds its own share: a movement of 4 with scale 0.5 adds 2 to that axis.
  for (const AxisBinding& axis : bindings_.Axes())
    for (const AxisInput& input : axis.inputs)
      if (input.kind == kind) registry_.AddAxisDelta(axis.name, source_, amount * input.scale);
}

float DesktopInput::Stick(float raw) const {
  const float dz = bindings_.GamepadDeadZone();
  const float magnitude = std::fabs(raw);
  if (magnitude <= dz) return 0.0f;
  // Rescales what lies beyond the dead zone so output starts at 0 rather than jumping: with a dead
  // zone of 0.2, -0.6 becomes -(0.4 / 0.8) = -0.5. A dead zone of 1 returns above, before the
  // division could reach zero, because raw is already clamped to -1..1.
  return std::copysign((magnitude - dz) / (1.0f - dz), raw);
}

bool DesktopInput::ButtonInputHeld(const ButtonInput& input) const {
  switch (input.kind) {
    case ButtonInput::Kind::Key: return keys_down_.count(input.code) != 0;
    // These bits are only set while the cursor is locked, so clicks on the UI do not trigger bound
    // buttons.
    case ButtonInput::Kind::MouseButton: return (bound_mouse_buttons_ >> input.code) & 1u;
    case ButtonInput::Kind::GamepadButton:
      // Any connected pad can hold the button; pads are not assigned to players.
      for (const auto& [id, c] : controllers_)
        if (input.code >= 0 && input.code < SDL_CONTROLLER_BUTTON_MAX && c.buttons[input.code]) return true;
      return false;
    case ButtonInput::Kind::GamepadTrigger:
      for (const auto& [id, c] : controllers_)
        if (input.code >= 0 && input.code < SDL_CONTROLLER_AXIS_MAX && c.axes[input.code] > kTriggerPressed) return true;
      return false;
  }
  return false;
}

float DesktopInput::AxisInputValue(const AxisInput& input) const {
  switch (input.kind) {
    case AxisInput::Kind::Keys: {
      const float positive = keys_down_.count(input.positive) ? 1.0f : 0.0f;
      const float negative = keys_down_.count(input.negative) ? 1.0f : 0.0f;
      // Opposite keys held together cancel out to 0.
      return (positive - negative) * input.scale;
    }
    case AxisInput::Kind::GamepadAxis: {
      float v = 0.0f;
      if (input.axis < 0 || input.axis >= SDL_CONTROLLER_AXIS_MAX) return 0.0f;
      // The pad pushed furthest wins, so an idle second pad does not weaken the first.
      for (const auto& [id, c] : controllers_) v = LargerMagnitude(v, c.axes[input.axis]);
      return v * input.scale;
    }
    default: return 0.0f;  // mouse axes are movement, added as it happens
  }
}

void DesktopInput::Refresh() {
  // Only changes are written: a button the game force-released stays released until its input is let go
  // and pressed again.
  const auto& buttons = bindings_.Buttons();
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    bool held = false;
    // One held input is enough, so letting go of one of two held keys causes no release.
    for (const ButtonInput& input : buttons[i].inputs) held = held || ButtonInputHeld(input);
    if (held == button_held_[i]) continue;
    button_held_[i] = held;
    registry_.SetButton(buttons[i].name, source_, held);
  }
  const auto& axes = bindings_.Axes();
  for (std::size_t i = 0; i < axes.size(); ++i) {
    float value = 0.0f;
    // Inputs compete instead of adding up: a key at 1 and a stick at -0.4 give 1, not 0.6.
    for (const AxisInput& input : axes[i].inputs) value = LargerMagnitude(value, AxisInputValue(input));
    if (value == axis_value_[i]) continue;
    axis_value_[i] = value;
    registry_.SetAxis(axes[i].name, source_, value);
  }
}

}  // namespace mc
