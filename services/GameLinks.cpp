/*
 * Uses the launcher when one is set, otherwise OpenWebPage's own default.
 */
#include "services/GameLinks.h"

namespace mc {

bool GameLinks::Open(const std::string& url, Log& log) {
  return launcher ? OpenWebPage(url, log, launcher) : OpenWebPage(url, log);
}

}  // namespace mc
