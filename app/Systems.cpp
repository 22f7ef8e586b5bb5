// Runtime systems of a run. Within a pass systems run in the order added: navigation agents move before
// animators read their velocities.
#include "app/Systems.h"

#include "platform/anim/AnimationSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/nav/NavMeshSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/runtime/Engine.h"

namespace mc {

void InstallSystems(Engine& engine) {
  engine.AddSystem<PhysicsWorld>(engine);
  engine.AddSystem<NavMeshSystem>(engine);
  AnimationSystem::Install(engine);
  engine.AddSystem<AudioSystem>(engine);
}

}  // namespace mc
