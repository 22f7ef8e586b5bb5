// Runtime systems of a run. Within a pass systems run in the order added: navigation agents move before
// animators read their velocities.
#include "app/Systems.h"

#include "platform/anim/AnimationSystem.h"
#include "platform/input/DesktopInput.h"
#include "platform/audio/AudioSystem.h"
#include "platform/nav/NavMeshSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UiSystem.h"
#include "platform/runtime/Engine.h"

namespace mc {

void InstallSystems(Engine& engine, std::shared_ptr<RenderDevice> device) {
  engine.AddSystem<PhysicsWorld>(engine);
  engine.AddSystem<DesktopInput>(engine);
  engine.AddSystem<NavMeshSystem>(engine);
  AnimationSystem::Install(engine);
  engine.AddSystem<AudioSystem>(engine);
  // The UI hands its draw data over in the render pass; the renderer shows it at the end of the frame.
  auto& ui = engine.AddSystem<UiSystem>(engine);
  if (device && !device->IsNull()) ui.SetDevice(device.get());
  engine.AddSystem<RenderSystem>(engine, std::move(device));
}

}  // namespace mc
