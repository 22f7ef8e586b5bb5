// Registers the builder of every scene by build index.
#pragma once

namespace mc {

class Engine;

// Build indexes: 0 consent, 1 splash, 2 intro cutscene, 3 main menu, 4 tutorial, 5 gameplay, 6 secret mode.
void RegisterScenes(Engine& engine);

}  // namespace mc
