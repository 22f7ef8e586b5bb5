// The key name table.
#include "platform/input/KeyNames.h"

#include <cctype>
#include <vector>

namespace mc {

namespace {

// Translates between SDL keycodes and readable key names in both directions. Letters and digits
// are computed straight from their character codes, while other keys are found by scanning one
// shared table from the front. Several names may share a keycode, so a name read in and written
// back can change: "esc" gives SDLK_ESCAPE, which is written as "Escape".
struct NamedKey {
  const char* name;
  SDL_Keycode key;
};

// Built on the first call and kept for the life of the program, so the name pointers handed out
// stay usable.
const std::vector<NamedKey>& Table() {
  static const std::vector<NamedKey> table = [] {
    std::vector<NamedKey> t = {
        {"Space", SDLK_SPACE}, {"Return", SDLK_RETURN}, {"Escape", SDLK_ESCAPE}, {"Tab", SDLK_TAB},
        {"Backspace", SDLK_BACKSPACE}, {"Delete", SDLK_DELETE}, {"Insert", SDLK_INSERT}, {"Home", SDLK_HOME},
        {"End", SDLK_END}, {"Page Up", SDLK_PAGEUP}, {"Page Down", SDLK_PAGEDOWN}, {"Up", SDLK_UP},
        {"Down", SDLK_DOWN}, {"Left", SDLK_LEFT}, {"Right", SDLK_RIGHT}, {"Left Shift", SDLK_LSHIFT},
        {"Right Shift", SDLK_RSHIFT}, {"Left Ctrl", SDLK_LCTRL}, {"Right Ctrl", SDLK_RCTRL},
        {"Left Alt", SDLK_LALT}, {"Right Alt", SDLK_RALT}, {"Caps Lock", SDLK_CAPSLOCK}, {"Comma", SDLK_COMMA},
        {"Period", SDLK_PERIOD}, {"Slash", SDLK_SLASH}, {"Backslash", SDLK_BACKSLASH},
        {"Semicolon", SDLK_SEMICOLON}, {"Quote", SDLK_QUOTE}, {"Backquote", SDLK_BACKQUOTE},
        {"Minus", SDLK_MINUS}, {"Equals", SDLK_EQUALS}, {"Left Bracket", SDLK_LEFTBRACKET},
        {"Right Bracket", SDLK_RIGHTBRACKET}, {"Keypad Enter", SDLK_KP_ENTER}, {"Keypad Plus", SDLK_KP_PLUS},
        {"Keypad Minus", SDLK_KP_MINUS},
        // Aliases come after the names they stand for, so KeyName returns the main name.
        {"Enter", SDLK_RETURN}, {"Esc", SDLK_ESCAPE}, {"Shift", SDLK_LSHIFT}, {"Ctrl", SDLK_LCTRL},
        {"Alt", SDLK_LALT},
    };
    static const SDL_Keycode kFunction[] = {SDLK_F1, SDLK_F2, SDLK_F3, SDLK_F4, SDLK_F5,  SDLK_F6,
                                            SDLK_F7, SDLK_F8, SDLK_F9, SDLK_F10, SDLK_F11, SDLK_F12};
    static const char* const kFunctionNames[] = {"F1", "F2", "F3", "F4", "F5", "F6",
                                                 "F7", "F8", "F9", "F10", "F11", "F12"};
    // Names and keycodes are paired by index, so both arrays need the same order and exactly 12
    // entries.
    for (int i = 0; i < 12; ++i) t.push_back({kFunctionNames[i], kFunction[i]});
    static const SDL_Keycode kKeypad[] = {SDLK_KP_0, SDLK_KP_1, SDLK_KP_2, SDLK_KP_3, SDLK_KP_4,
                                          SDLK_KP_5, SDLK_KP_6, SDLK_KP_7, SDLK_KP_8, SDLK_KP_9};
    static const char* const kKeypadNames[] = {"Keypad 0", "Keypad 1", "Keypad 2", "Keypad 3", "Keypad 4",
                                               "Keypad 5", "Keypad 6", "Keypad 7", "Keypad 8", "Keypad 9"};
    for (int i = 0; i < 10; ++i) t.push_back({kKeypadNames[i], kKeypad[i]});
    return t;
  }();
  return table;
}

// Compares ASCII-style, byte by byte. The length check keeps b[i] in range, and the unsigned char
// casts matter because std::tolower is undefined for negative values other than EOF.
bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

// Ranges are tested before narrowing to char, since keycodes such as the arrows do not fit in one.
// For 'w', 119 - 97 + 65 = 87, which is 'W'.
std::string KeyName(SDL_Keycode key) {
  // Letters and digits are their own character, upper case.
  if (key >= 'a' && key <= 'z') return std::string(1, static_cast<char>(key - 'a' + 'A'));
  if (key >= '0' && key <= '9') return std::string(1, static_cast<char>(key));
  for (const NamedKey& k : Table())
    if (k.key == key) return k.name;
  return {};
}

SDL_Keycode KeyFromName(std::string_view name) {
  // SDL's letter keycodes are the lower-case characters, so "W" and "w" both give 'w'. Any other
  // single character falls through to the table, which has no one-character names, and ends as
  // SDLK_UNKNOWN.
  if (name.size() == 1) {
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return static_cast<SDL_Keycode>(c);
  }
  for (const NamedKey& k : Table())
    if (EqualNoCase(k.name, name)) return k.key;
  return SDLK_UNKNOWN;
}

}  // namespace mc
