// The game's one way to open a web page: http and https only, through the platform opener.
#pragma once

#include <string>

#include "platform/net/WebPage.h"

namespace mc {

struct GameLinks {
  // Replaces the program starter (tests record instead of starting a browser); empty: the real one.
  inline static ProcessLauncher launcher;
  // Refuses anything but an absolute http or https address, with a log line. True when the opener started.
  static bool Open(const std::string& url, Log& log);
};

}  // namespace mc
