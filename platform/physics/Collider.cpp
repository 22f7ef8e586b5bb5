// Collider: joining and leaving the physics world with the component's enable state.
#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/WorldCore.h"

namespace mc {

// Ties a volume's membership in the physics world to its enable state. OnEnable adds it, OnDisable
// and the destructor remove it if still registered, and setters only mark a registered collider
// dirty for the world to update.
Collider::Collider(ColliderShape shape) : shape_(shape), state_(std::make_unique<physics_detail::ColliderState>()) {}

Collider::~Collider() {
  if (state_->registered) state_->world->RemoveCollider(*this);
}

void Collider::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Of(GetEngine())) world->Core().AddCollider(*this);
}

void Collider::OnDisable() {
  if (state_->registered) state_->world->RemoveCollider(*this);
}

void Collider::ShapeChanged() {
  // An unregistered collider has nothing in the world to refresh; the new values are simply
  // stored.
  if (state_->registered) state_->world->MarkDirty(*this);
}

void Collider::SetTrigger(bool trigger) {
  if (trigger_ == trigger) return;
  trigger_ = trigger;
  ShapeChanged();
}

void Collider::SetCenter(const Vec3& center) {
  if (center_ == center) return;
  center_ = center;
  ShapeChanged();
}

RigidBody* Collider::AttachedRigidBody() const {
  if (!state_->registered) return nullptr;
  // Once placed, the recorded body is the answer. Before that the world is asked to find it,
  // except for a mesh, which reports none.
  if (state_->placed) return state_->body;
  return shape_ == ColliderShape::Mesh ? nullptr : state_->world->ResolveBody(*this);
}

}  // namespace mc
