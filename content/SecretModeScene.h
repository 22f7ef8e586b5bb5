// The secret mode (build index 6): a small arena of its own, and the run's countdown overlay that every scene
// adds (the first one made survives the loads; later copies remove themselves).
#pragma once

#include "content/FrontScenes.h"  // kSecretModeSceneIndex

namespace mc {

class Scene;

// The cross-scene countdown badge with the secret mode's pause, loading and unlocked screens.
void AddGlobalTimer(Scene& scene);

void BuildSecretModeScene(Scene& scene);

}  // namespace mc
