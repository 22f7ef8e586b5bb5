// The app's version string, recorded in the preference store to tell a fresh install from an update.
#pragma once

namespace mc {

// Raise with every release that players receive.
inline constexpr char kGameVersion[] = "0.1.0";

}  // namespace mc
