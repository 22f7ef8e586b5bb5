// Names of keyboard keys as the game, scripts and the settings file write them: "W", "Space", "Escape",
// "Left Shift", "F3". Our own table, so names do not depend on SDL's video subsystem or keyboard layout.
#pragma once

#include <string>
#include <string_view>

#include <SDL2/SDL_keycode.h>

namespace mc {

// Empty for a key this table does not name.
std::string KeyName(SDL_Keycode key);
// Case-insensitive, with a few aliases ("Enter", "Esc", "Ctrl", "Shift"); SDLK_UNKNOWN when unknown.
SDL_Keycode KeyFromName(std::string_view name);

}  // namespace mc
