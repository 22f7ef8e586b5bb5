// Adds the runtime systems that take part in every frame, in the order their passes must run.
#pragma once

#include <memory>

namespace mc {

class Engine;
class RenderDevice;

// The device is the window's GL device, or the null device of headless runs.
void InstallSystems(Engine& engine, std::shared_ptr<RenderDevice> device);

}  // namespace mc
