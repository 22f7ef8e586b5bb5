// Adds the runtime systems that take part in every frame, in the order their passes must run.
#pragma once

namespace mc {

class Engine;

void InstallSystems(Engine& engine);

}  // namespace mc
