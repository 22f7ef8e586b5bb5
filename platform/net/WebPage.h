// Opening a web page in the player's browser, for http and https URLs only.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Log.h"

namespace mc {

// Starts a program from an argument vector (argv[0] looked up on PATH) without a shell; true when it started.
using ProcessLauncher = std::function<bool(const std::vector<std::string>& argv)>;

// Refuses (with a log line) anything but an absolute http:// or https:// URL, then runs "xdg-open <url>".
// True when the opener started; whether a browser showed the page is not known.
bool OpenWebPage(std::string_view url, Log& log);
bool OpenWebPage(std::string_view url, Log& log, const ProcessLauncher& launcher);

// The real launcher: posix_spawnp with the given arguments, descriptors above stderr closed and stdin from
// /dev/null, and a detached reaper so the child never lingers as a zombie.
bool SpawnDetached(const std::vector<std::string>& argv, Log& log);

}  // namespace mc
