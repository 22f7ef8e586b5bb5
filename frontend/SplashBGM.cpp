// The surviving splash music.
#include "frontend/SplashBGM.h"

#include "platform/audio/AudioSource.h"
#include "platform/runtime/Engine.h"

namespace mc {

// Marks the whole owning object, so the audio source beside this component survives the load as
// well.
void SplashBGM::OnStart() { GetEngine().DontDestroyOnLoad(Owner()); }

void SplashBGM::OnDisable() {
  if (auto* music = GetComponent<AudioSource>()) music->Stop();
}

}  // namespace mc
