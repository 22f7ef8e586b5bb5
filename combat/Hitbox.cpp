// Hitbox: switching, the once-per-activation strike and the push.
#include "combat/Hitbox.h"

#include <algorithm>

#include "character/RobotController.h"
#include "combat/IHitable.h"
#include "combat/IKickHelper.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"

namespace mc {

namespace {

// A handle to an interface held by a component, tied to that component's life.
Ref<IHitable> HitableRef(IHitable* hitable) {
  auto* component = dynamic_cast<Component*>(hitable);
  if (!component) return {};
  return Ref<IHitable>(hitable, component->Life());
}

}  // namespace

void Hitbox::OnStart() {
  ownHitable = HitableRef(Owner().GetComponentInParent<IHitable>());
  if (RobotController* controller = Owner().GetComponentInParent<RobotController>()) heroc = RefOf(*controller);
}

void Hitbox::OnTriggerEnter(Collider& other) {
  // Only the entering volume's own object counts, not its ancestors.
  IHitable* target = other.Owner().GetComponent<IHitable>();
  if (!target) return;
  if (target == ownHitable.Get()) return;
  if (std::any_of(ihitables.begin(), ihitables.end(), [target](const Ref<IHitable>& h) { return h == target; }))
    return;
  if (!isSuperKick) return;
  ihitables.push_back(HitableRef(target));
  AddForce(other.Owner());
  target->ApplyDamage(damage, isFire);
}

void Hitbox::EnableHitbox(bool val) {
  if (!val) {
    DisableHitbox();
    return;
  }
  ihitables.clear();
  if (Collider* volume = collider.Get()) volume->SetEnabled(true);
}

void Hitbox::DisableHitbox() {
  if (Collider* volume = collider.Get()) volume->SetEnabled(false);
  ihitables.clear();
}

void Hitbox::AddForce(GameObject& obj) {
  RobotController* owner = heroc.Get();
  if (!owner) return;  // a hitbox outside any character has no origin to push from
  Vec3 dir = Normalized(obj.GetTransform().Position() - owner->GetTransform().Position());
  RigidBody* body = obj.GetComponent<RigidBody>();
  if (!body) return;
  if (IKickHelper* helper = obj.GetComponent<IKickHelper>()) {
    helper->PauseForAWhile();
    body->SetKinematic(false);
  }
  body->SetVelocity(Vec3(0.0f));
  body->SetAngularVelocity(Vec3(0.0f));
  body->SetVelocity(dir * force);
  // The lift is added after normalising on purpose: the continuous push is mostly upward.
  dir.y += 20.0f;
  body->AddForce(force * dir * body->Mass(), ForceMode::Force);
  body->AddTorque(2.0f * force * dir * body->Mass(), ForceMode::Force);
}

}  // namespace mc
