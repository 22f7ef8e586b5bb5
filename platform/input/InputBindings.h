// InputBindings: which desktop keys, mouse buttons and game controller inputs drive each virtual button and
// axis. Built-in defaults, overridden from the settings file without rebuilding.
//
// Settings (flat string keys; in the JSON settings file {"bind": {"Jump": "Space,Gamepad:A"}} is the key
// "bind.Jump"):
//   bind.NAME   virtual button NAME: comma-separated inputs, any of which holds it
//                 a key name        W, Space, Left Shift, Escape, F3, Comma (the "," key) ... (KeyNames.h)
//                 Mouse:BUTTON      Left, Right, Middle, X1, X2
//                 Gamepad:BUTTON    A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder,
//                                   RightShoulder, DPadUp, DPadDown, DPadLeft, DPadRight,
//                                   LeftTrigger, RightTrigger (held past half way)
//   axis.NAME   virtual axis NAME: comma-separated sources; the one with the largest magnitude wins
//                 Keys:NEG/POS      two key names, e.g. Keys:A/D gives -1 on A, +1 on D
//                 Gamepad:AXIS      LeftX, LeftY, RightX, RightY (up and right positive), LeftTrigger,
//                                   RightTrigger (0..1)
//                 Mouse:X, Mouse:Y  cursor movement per frame in pixels (up positive) while the cursor is
//                                   locked; Mouse:Wheel, wheel notches per frame
//               each may be prefixed with '-' to invert (Gamepad:-LeftY) and suffixed with *FACTOR to scale
//               (Mouse:X*0.1)
//   input.gamepadDeadZone   stick values below it read 0 (default 0.2); the rest is rescaled to 0..1
//   input.mouseSensitivity  multiplies every mouse-driven axis (default 1; above 0, at most 100)
// An empty value unbinds the name. Unknown inputs are logged and skipped; the rest of the entry stays.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mc {

class Log;
class Settings;

struct ButtonInput {
  enum class Kind { Key, MouseButton, GamepadButton, GamepadTrigger };
  Kind kind = Kind::Key;
  int code = 0;  // SDL keycode, SDL mouse button, SDL controller button or SDL controller axis
  bool operator==(const ButtonInput&) const = default;
};

struct AxisInput {
  enum class Kind { Keys, GamepadAxis, MouseX, MouseY, MouseWheel };
  Kind kind = Kind::Keys;
  int negative = 0;  // Keys: SDL keycodes
  int positive = 0;
  int axis = 0;      // GamepadAxis: SDL controller axis
  float scale = 1.0f;
  bool operator==(const AxisInput&) const = default;
};

struct ButtonBinding {
  std::string name;
  std::vector<ButtonInput> inputs;
};

struct AxisBinding {
  std::string name;
  std::vector<AxisInput> inputs;
};

class InputBindings {
 public:
  static constexpr float kDefaultDeadZone = 0.2f;

  static InputBindings Defaults();
  // The defaults with every bind.* and axis.* setting applied; problems are logged.
  static InputBindings FromSettings(const Settings& settings, Log& log);

  static bool ParseButtonInput(std::string_view text, ButtonInput& out);
  static bool ParseAxisInput(std::string_view text, AxisInput& out);

  const std::vector<ButtonBinding>& Buttons() const { return buttons_; }
  const std::vector<AxisBinding>& Axes() const { return axes_; }
  const ButtonBinding* FindButton(std::string_view name) const;
  const AxisBinding* FindAxis(std::string_view name) const;
  float GamepadDeadZone() const { return dead_zone_; }

  // Replaces (or adds) a binding from its settings text; false with the reason when an input is unknown.
  bool SetButton(const std::string& name, std::string_view text, std::string& error);
  bool SetAxis(const std::string& name, std::string_view text, std::string& error);

 private:
  std::vector<ButtonBinding> buttons_;
  std::vector<AxisBinding> axes_;
  float dead_zone_ = kDefaultDeadZone;
};

}  // namespace mc
