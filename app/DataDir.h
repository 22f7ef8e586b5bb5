// Where a run keeps its preference store, log and traces: --data-dir, else the per-user data folder.
#pragma once

#include <optional>
#include <string>

namespace mc {

// The per-user folder from the environment's values: $XDG_DATA_HOME/mechcity when that is an absolute
// path, else $HOME/.local/share/mechcity; empty when neither is usable. Pure, so it can be tested.
std::string DefaultDataDir(const char* xdg_data_home, const char* home);

// Picks the folder (the explicit one when not empty, else the per-user one read from the environment)
// and creates it with its parents. Nothing and an error message when it cannot.
std::optional<std::string> ResolveDataDir(const std::string& explicit_dir, std::string& error);

}  // namespace mc
