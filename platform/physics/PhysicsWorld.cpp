// PhysicsWorld: the engine system that owns the Bullet world and steps it at the fixed rate.
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WorldCore.h"

namespace mc {

// Owns the core and forwards settings, counts and steps to it. Construction takes in the bodies
// and then the volumes that are already enabled; a body enabled later adds itself. Settings live
// in the core or in Bullet's solver info, and changes that affect existing bodies are passed on at
// once.
PhysicsWorld::PhysicsWorld(Engine& engine) : core_(std::make_unique<physics_detail::WorldCore>(engine, *this)) {
  for (RigidBody* body : engine.FindAll<RigidBody>())
    if (body->IsActiveAndEnabled()) core_->AddBody(*body);
  for (Collider* collider : engine.FindAll<Collider>())
    if (collider->IsActiveAndEnabled()) core_->AddCollider(*collider);
}

PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::Gravity() const { return core_->gravity; }

void PhysicsWorld::SetGravity(const Vec3& gravity) {
  core_->gravity = gravity;
  core_->world.setGravity(physics_detail::ToBt(gravity));
  // Bullet bodies hold their own gravity, so each is updated, then woken because a sleeping one
  // would not react.
  for (RigidBody* body : core_->bodies) {
    core_->ApplyGravity(*body);
    body->WakeUp();
  }
}

float PhysicsWorld::FloorHeight() const { return core_->floor_height; }
void PhysicsWorld::SetFloorHeight(float y) { core_->floor_height = y; }

void PhysicsWorld::IgnoreLayerCollision(int layer_a, int layer_b, bool ignore) {
  if (layer_a < 0 || layer_a >= 32 || layer_b < 0 || layer_b >= 32) return;
  auto& masks = core_->filter.layer_masks;
  // Both directions are written to keep the table symmetric. Ignoring 3 and 5 clears bit 5 of mask
  // 3 and bit 3 of mask 5.
  const auto set = [&](int a, int b) {
    if (ignore)
      masks[static_cast<size_t>(a)] &= ~(1u << b);
    else
      masks[static_cast<size_t>(a)] |= 1u << b;
  };
  set(layer_a, layer_b);
  set(layer_b, layer_a);
  core_->LayerRulesChanged();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer_a, int layer_b) const {
  if (layer_a < 0 || layer_a >= 32 || layer_b < 0 || layer_b >= 32) return false;
  // One direction is enough, since both are written together.
  return (core_->filter.layer_masks[static_cast<size_t>(layer_a)] >> layer_b & 1u) == 0;
}

int PhysicsWorld::SolverIterations() const { return core_->world.getSolverInfo().m_numIterations; }
void PhysicsWorld::SetSolverIterations(int iterations) {
  core_->world.getSolverInfo().m_numIterations = std::clamp(iterations, 1, 100);
}

int PhysicsWorld::BodyCount() const { return static_cast<int>(core_->bodies.size()); }

int PhysicsWorld::StaticVolumeCount() const {
  // Pending joins and removals are settled before counting.
  core_->SyncStructure();
  return static_cast<int>(core_->statics.size());
}

void PhysicsWorld::SyncTransforms() {
  // Syncing first lets the poll see current members; syncing again settles structural changes the
  // poll may raise.
  core_->SyncStructure();
  core_->PollPoses();
  core_->SyncStructure();
}

void PhysicsWorld::PhysicsStep(float fixed_dt) { core_->Step(fixed_dt); }

void PhysicsWorld::ObjectLayerChanged(GameObject& object) { core_->LayerChanged(object); }

}  // namespace mc
