// Screen sleep through SDL's screen saver switch; headless runs only record the values.
#include "platform/runtime/DeviceSettings.h"

#include <SDL2/SDL_video.h>

namespace mc {

void DeviceSettings::SetSleepTimeout(int timeout) {
  sleep_timeout_ = timeout;
  if (headless_) return;
  // SDL has no timeout, only on and off: any value other than "never" leaves it to the system.
  if (timeout == kNeverSleep)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

}  // namespace mc
