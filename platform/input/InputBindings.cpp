// Binding defaults and the settings syntax.
#include "platform/input/InputBindings.h"

#include <cctype>
#include <cstdlib>

#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_mouse.h>

#include "platform/input/KeyNames.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Registries.h"

namespace mc {

namespace {

// Turns binding text such as "Space,Gamepad:A" into lists of device inputs, one list per virtual
// button or axis name. Defaults feeds the built-in tables through SetButton and SetAxis, which
// split the text at commas and hand each item to ParseButtonInput or ParseAxisInput. FromSettings
// starts from those defaults, replaces the entries that the settings name, and only then applies
// mouse sensitivity and the dead zone. The result is plain data: no device is read here.
struct Named {
  const char* name;
  // An SDL mouse button, controller button or controller axis, depending on the table; the
  // ButtonInput kind set beside it tells which.
  int code;
};

constexpr Named kMouseButtons[] = {{"Left", SDL_BUTTON_LEFT}, {"Right", SDL_BUTTON_RIGHT},
                                   {"Middle", SDL_BUTTON_MIDDLE}, {"X1", SDL_BUTTON_X1}, {"X2", SDL_BUTTON_X2}};

constexpr Named kGamepadButtons[] = {
    {"A", SDL_CONTROLLER_BUTTON_A}, {"B", SDL_CONTROLLER_BUTTON_B}, {"X", SDL_CONTROLLER_BUTTON_X},
    {"Y", SDL_CONTROLLER_BUTTON_Y}, {"Back", SDL_CONTROLLER_BUTTON_BACK}, {"Guide", SDL_CONTROLLER_BUTTON_GUIDE},
    {"Start", SDL_CONTROLLER_BUTTON_START}, {"LeftStick", SDL_CONTROLLER_BUTTON_LEFTSTICK},
    {"RightStick", SDL_CONTROLLER_BUTTON_RIGHTSTICK}, {"LeftShoulder", SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
    {"RightShoulder", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER}, {"DPadUp", SDL_CONTROLLER_BUTTON_DPAD_UP},
    {"DPadDown", SDL_CONTROLLER_BUTTON_DPAD_DOWN}, {"DPadLeft", SDL_CONTROLLER_BUTTON_DPAD_LEFT},
    {"DPadRight", SDL_CONTROLLER_BUTTON_DPAD_RIGHT}};

constexpr Named kGamepadAxes[] = {{"LeftX", SDL_CONTROLLER_AXIS_LEFTX}, {"LeftY", SDL_CONTROLLER_AXIS_LEFTY},
                                  {"RightX", SDL_CONTROLLER_AXIS_RIGHTX}, {"RightY", SDL_CONTROLLER_AXIS_RIGHTY},
                                  {"LeftTrigger", SDL_CONTROLLER_AXIS_TRIGGERLEFT},
                                  {"RightTrigger", SDL_CONTROLLER_AXIS_TRIGGERRIGHT}};

// The built-in desktop mapping: movement on W/A/S/D and the arrows, the camera on the mouse and the right
// stick, actions on keys, mouse buttons and pad buttons.
constexpr std::pair<const char*, const char*> kDefaultButtons[] = {
    {"Jump", "Space,Gamepad:A"},
    {"Fire1", "Mouse:Left,Left Ctrl,Gamepad:RightTrigger"},
    {"Sprint", "Left Shift,Gamepad:LeftStick"},
    {"Run", "Left Shift,Gamepad:LeftStick"},  // the sprint's look; the same control as "Sprint" on purpose
    {"Rope", "R,Gamepad:RightShoulder"},
    {"ChangeCloth", "C"},
    {"SuperKick", "F,Gamepad:B"},
    {"FireTorch", "G"},
    {"FireThrow", "H,Gamepad:LeftShoulder"},
    {"FlyingInput", "V,Gamepad:Y"},
    {"Tornado", "1"},
    {"ThunderAttack", "2"},
    {"SharkAttack", "3"},
    {"RunAttack", "4"},
    {"TornadoAttack", "5"},
    {"LazerEye", "Mouse:Right,Gamepad:LeftTrigger"},
    {"HulkSmash", "X"},
    {"MeeleButton", "J,Gamepad:X"},
    {"web", "Mouse:Middle,Z"},
    // The car's weapons share the robot's fire controls: only the car form reads them.
    {"MachineGunFire", "Mouse:Left,Gamepad:RightTrigger"},
    {"MissileFire", "Mouse:Right,Gamepad:LeftTrigger"},
    // The HUD's own buttons, so that the keyboard reaches them with the cursor locked.
    {"Kick", "K,Gamepad:DPadDown"},
    {"Smash", "B,Gamepad:DPadUp"},
    {"Bolt", "N,Gamepad:DPadRight"},
    {"Pause", "P,Gamepad:Start"},
    {"FreeCoins", "O,Gamepad:Back"},
    // The guns: reload, and the gun screen with its choosing keys.
    {"Reload", "T,Gamepad:DPadLeft"},
    {"GunScreen", "Tab"},
    {"GunNext", "Right"},
    {"GunPrevious", "Left"},
    {"GunSelect", "Return"},
    // Form changes (each clicks its button while that button is on screen), and the vehicle forms.
    {"ToRobot", "F5"},
    {"ToCar", "F6"},
    {"ToFlyingCar", "F7"},
    {"ToHorse", "F8"},
    {"Nitro", "Left Shift,Gamepad:RightShoulder"},
    {"Handbrake", "Space,Gamepad:B"},
    {"CarFireBall", "T,Gamepad:Y"},
    {"CarRadio", "U"},
    {"HorseAction", "Mouse:Left,Gamepad:X"},
    {"HorseJump", "Space,Gamepad:A"},
    {"HorseStomp", "Mouse:Right,Gamepad:LeftTrigger"},
    {"HorseRun", "Left Shift,Gamepad:LeftStick"},
    {"SkipVideo", "Return"},
    // The maps and the hint box.
    {"Map", "M"},
    {"MapZoomIn", "Equals,Keypad Plus"},
    {"MapZoomOut", "Minus,Keypad Minus"},
    {"HintOk", "Y"},
    {"EndQuest", "Return"},  // hands the item over at the delivery agent
    {"SecretMode", "L"},
    // The phone calls: answer, decline, take a declined call back, continue the conversation.
    {"CallAnswer", "6"},
    {"CallDecline", "7"},
    {"CallResume", "8"},
    {"CallContinue", "9"},
};

// Names may contain spaces and are matched exactly. In a Keys pair the first key is the negative
// one, so "Keys:S/W" makes W positive.
constexpr std::pair<const char*, const char*> kDefaultAxes[] = {
    {"Horizontal", "Keys:A/D,Keys:Left/Right,Gamepad:LeftX"},
    {"Vertical", "Keys:S/W,Keys:Down/Up,Gamepad:LeftY"},
    {"UpDown", "Keys:Q/E"},
    {"RightLeft", "Keys:Comma/Period"},
    {"Mouse X", "Mouse:X*0.1,Gamepad:RightX"},
    {"Mouse Y", "Mouse:Y*0.1,Gamepad:RightY"},
    {"Horizontal Camera", "Mouse:X*0.1,Gamepad:RightX"},
    {"Vertical Camera", "Mouse:Y*0.1,Gamepad:RightY"},
    {"Mouse ScrollWheel", "Mouse:Wheel*0.1"},
};

// The result is a view into the caller's text, so it lives only as long as that text. The casts
// are needed because isspace is undefined for negative char values.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  // Equal lengths are what make indexing b with a's index valid below.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Leaves code untouched when the name is not found, so callers must go by the return value.
template <std::size_t N>
bool Lookup(const Named (&table)[N], std::string_view name, int& code) {
  for (const Named& n : table)
    if (EqualNoCase(n.name, name)) {
      code = n.code;
      return true;
    }
  return false;
}

// "Prefix:rest" with a case-insensitive prefix.
bool StripPrefix(std::string_view& s, std::string_view prefix) {
  // The length test keeps a short text from matching part of the prefix. On a mismatch s is
  // unchanged, which lets callers try one prefix after another.
  if (s.size() < prefix.size() || !EqualNoCase(s.substr(0, prefix.size()), prefix)) return false;
  s.remove_prefix(prefix.size());
  return true;
}

// Empty items are dropped: "W,,Space" gives two items and "" gives none, which is how an empty
// setting unbinds a name. The items are views into text.
std::vector<std::string_view> SplitList(std::string_view text) {
  std::vector<std::string_view> out;
  while (true) {
    const std::size_t comma = text.find(',');
    // Without a comma the length is npos, so substr takes all that remains.
    std::string_view item = Trim(text.substr(0, comma));
    if (!item.empty()) out.push_back(item);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return out;
}

bool ParseFloat(std::string_view text, float& out) {
  // strtof needs a terminated string, which a view does not guarantee, hence the copy.
  const std::string s(Trim(text));
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  // The whole text must be a number: "0.1x" stops at the x and fails, although out has already
  // been written by then.
  return end == s.c_str() + s.size();
}

}  // namespace

// On failure out may already hold a new kind, so it is usable only when this returns true.
bool InputBindings::ParseButtonInput(std::string_view text, ButtonInput& out) {
  std::string_view s = Trim(text);
  if (StripPrefix(s, "Mouse:")) {
    out.kind = ButtonInput::Kind::MouseButton;
    return Lookup(kMouseButtons, Trim(s), out.code);
  }
  if (StripPrefix(s, "Gamepad:")) {
    s = Trim(s);
    // SDL reports triggers as axes, so these two names are looked up in the axis table and get
    // their own kind. Stick axes such as "Gamepad:LeftX" are not accepted as buttons.
    if (EqualNoCase(s, "LeftTrigger") || EqualNoCase(s, "RightTrigger")) {
      out.kind = ButtonInput::Kind::GamepadTrigger;
      return Lookup(kGamepadAxes, s, out.code);
    }
    out.kind = ButtonInput::Kind::GamepadButton;
    return Lookup(kGamepadButtons, s, out.code);
  }
  // Text without a known prefix is taken as a key name, so this has to stay the last case.
  out.kind = ButtonInput::Kind::Key;
  out.code = KeyFromName(s);
  return out.code != SDLK_UNKNOWN;
}

bool InputBindings::ParseAxisInput(std::string_view text, AxisInput& out) {
  std::string_view s = Trim(text);
  // The scale must start at its default of 1, because a text without a factor never sets it.
  out = AxisInput{};
  // The factor comes off first so that the remainder can match a name exactly. "Gamepad:-LeftY*2"
  // sets the scale to 2, leaves "Gamepad:-LeftY", and the minus sign below turns the scale into
  // -2.
  if (const std::size_t star = s.rfind('*'); star != std::string_view::npos) {
    if (!ParseFloat(s.substr(star + 1), out.scale)) return false;
    s = Trim(s.substr(0, star));
  }
  if (StripPrefix(s, "Keys:")) {
    const std::size_t slash = s.find('/');
    if (slash == std::string_view::npos) return false;
    out.kind = AxisInput::Kind::Keys;
    out.negative = KeyFromName(Trim(s.substr(0, slash)));
    out.positive = KeyFromName(Trim(s.substr(slash + 1)));
    // Both keys must be known; a pair with one unknown key is rejected as a whole.
    return out.negative != SDLK_UNKNOWN && out.positive != SDLK_UNKNOWN;
  }
  const bool gamepad = StripPrefix(s, "Gamepad:");
  if (!gamepad && !StripPrefix(s, "Mouse:")) return false;
  s = Trim(s);
  if (!s.empty() && s.front() == '-') {
    // Negates instead of assigning -1, so a factor parsed above is kept.
    out.scale = -out.scale;
    s = Trim(s.substr(1));
  }
  if (gamepad) {
    out.kind = AxisInput::Kind::GamepadAxis;
    return Lookup(kGamepadAxes, s, out.axis);
  }
  if (EqualNoCase(s, "X")) out.kind = AxisInput::Kind::MouseX;
  else if (EqualNoCase(s, "Y")) out.kind = AxisInput::Kind::MouseY;
  else if (EqualNoCase(s, "Wheel")) out.kind = AxisInput::Kind::MouseWheel;
  else return false;
  return true;
}

// Replaces the whole binding and does not merge: setting Jump to "J" drops its default Space and
// Gamepad:A. Known inputs are stored even when the result is false, so false means that some items
// were skipped, not that nothing changed.
bool InputBindings::SetButton(const std::string& name, std::string_view text, std::string& error) {
  ButtonBinding binding{name, {}};
  bool ok = true;
  for (std::string_view item : SplitList(text)) {
    ButtonInput input;
    if (ParseButtonInput(item, input)) {
      binding.inputs.push_back(input);
    } else {
      // Appends, so "W,Foo,Bar" gives: unknown input 'Foo', 'Bar'. The caller should pass an empty
      // string to get that wording.
      error += (error.empty() ? "unknown input '" : ", '") + std::string(item) + "'";
      ok = false;
    }
  }
  // Replacing in place keeps one entry per name and leaves the position of the others unchanged;
  // new names go to the end.
  for (ButtonBinding& b : buttons_)
    if (b.name == name) {
      b = std::move(binding);
      return ok;
    }
  buttons_.push_back(std::move(binding));
  return ok;
}

// Works like SetButton, on the axis list. If none of the items can be parsed, the axis stays
// listed with no inputs.
bool InputBindings::SetAxis(const std::string& name, std::string_view text, std::string& error) {
  AxisBinding binding{name, {}};
  bool ok = true;
  for (std::string_view item : SplitList(text)) {
    AxisInput input;
    if (ParseAxisInput(item, input)) {
      binding.inputs.push_back(input);
    } else {
      error += (error.empty() ? "unknown input '" : ", '") + std::string(item) + "'";
      ok = false;
    }
  }
  for (AxisBinding& a : axes_)
    if (a.name == name) {
      a = std::move(binding);
      return ok;
    }
  axes_.push_back(std::move(binding));
  return ok;
}

// The match is case-sensitive. The pointer refers into the vector, so a later SetButton that adds
// a name can invalidate it; null means there is no such binding.
const ButtonBinding* InputBindings::FindButton(std::string_view name) const {
  for (const ButtonBinding& b : buttons_)
    if (b.name == name) return &b;
  return nullptr;
}

// The pointer has the same limited lifetime as FindButton's, here ended by a SetAxis that adds a
// name.
const AxisBinding* InputBindings::FindAxis(std::string_view name) const {
  for (const AxisBinding& a : axes_)
    if (a.name == name) return &a;
  return nullptr;
}

InputBindings InputBindings::Defaults() {
  InputBindings b;
  // Errors from the tables are dropped, so a mistyped default loses that input without any
  // message.
  std::string ignored;
  for (const auto& [name, text] : kDefaultButtons) b.SetButton(name, text, ignored);
  for (const auto& [name, text] : kDefaultAxes) b.SetAxis(name, text, ignored);
  return b;
}

InputBindings InputBindings::FromSettings(const Settings& settings, Log& log) {
  InputBindings b = Defaults();
  for (const auto& [key, value] : settings.All()) {
    // Declared inside the loop so that each warning lists only its own setting's unknown inputs.
    std::string error;
    std::string_view k = key;
    // Only the prefix ignores case; the name after it keeps its spelling and must match the
    // default's exactly to replace it.
    if (StripPrefix(k, "bind.")) {
      if (!b.SetButton(std::string(k), value, error)) log.Warning("Input: " + key + ": " + error);
    } else if (StripPrefix(k, "axis.")) {
      if (!b.SetAxis(std::string(k), value, error)) log.Warning("Input: " + key + ": " + error);
    }
  }
  // Must follow the loop above so that axes replaced by settings are scaled too. With a
  // sensitivity of 2, "Mouse:X*0.1" ends up with a scale of 0.2; wheel inputs keep theirs.
  if (settings.Has("input.mouseSensitivity")) {
    // Scales every axis the mouse moves, on top of each binding's own scale.
    float k = 0.0f;
    // A NaN fails these comparisons and so ends in the warning, leaving the scales as they were.
    if (ParseFloat(settings.GetString("input.mouseSensitivity"), k) && k > 0.0f && k <= 100.0f) {
      for (AxisBinding& axis : b.axes_)
        for (AxisInput& input : axis.inputs)
          if (input.kind == AxisInput::Kind::MouseX || input.kind == AxisInput::Kind::MouseY) input.scale *= k;
    } else {
      log.Warning("Input: input.mouseSensitivity must be a number above 0 and at most 100, not '" +
                  settings.GetString("input.mouseSensitivity") + "'");
    }
  }
  if (settings.Has("input.gamepadDeadZone")) {
    float dz = 0.0f;
    // 1 itself is refused because no stick range would remain above the dead zone to rescale.
    if (ParseFloat(settings.GetString("input.gamepadDeadZone"), dz) && dz >= 0.0f && dz < 1.0f)
      b.dead_zone_ = dz;
    else
      log.Warning("Input: input.gamepadDeadZone must be a number from 0 to below 1, not '" +
                  settings.GetString("input.gamepadDeadZone") + "'");
  }
  return b;
}

}  // namespace mc
