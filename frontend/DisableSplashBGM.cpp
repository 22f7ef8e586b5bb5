// Disables the surviving SplashBGM, if there is one.
#include "frontend/DisableSplashBGM.h"

#include "frontend/SplashBGM.h"
#include "platform/runtime/Engine.h"

namespace mc {

void DisableSplashBGM::OnEnable() {
  if (auto* music = GetEngine().FindFirst<SplashBGM>()) music->SetEnabled(false);
}

}  // namespace mc
