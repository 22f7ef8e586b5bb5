// Survives loads, then destroys its object once the active scene's index reaches whenDestroy.
#include "frontend/MusiceDonotDestroy.h"

#include "platform/runtime/Engine.h"

namespace mc {

void MusiceDonotDestroy::OnStart() { GetEngine().DontDestroyOnLoad(Owner()); }

void MusiceDonotDestroy::OnUpdate() {
  const Scene* scene = GetEngine().ActiveScene();
  if (scene && scene->Index() >= whenDestroy) GetEngine().Destroy(Owner());
}

}  // namespace mc
