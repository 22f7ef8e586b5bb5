// DontDestroyGO: moves its object's root to the scene that survives loads.
#include "core/DontDestroyGO.h"

#include "platform/runtime/Engine.h"

namespace mc {

void DontDestroyGO::OnCreate() { GetEngine().DontDestroyOnLoad(GetTransform().Root().Owner()); }

}  // namespace mc
