// The Bullet world behind PhysicsWorld: registration, placement of volumes into actors, pose mirroring and
// the phases of one fixed step.
#include "platform/physics/WorldCore.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include "platform/physics/ColliderShapes.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/runtime/Engine.h"

namespace mc::physics_detail {
namespace {

bool Finite(const btVector3& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }

// A body's pose from its transform, as BodyPose gives it, without reaching the transform through the body.
btTransform WorldCoreTransformPose(const Transform& t) { return ToBt(t.Position(), t.Rotation()); }

bool SamePose(const btTransform& a, const btTransform& b) {
  return (a.getOrigin() - b.getOrigin()).length2() < 1e-10f &&
         std::fabs(a.getRotation().dot(b.getRotation())) > 1.0f - 1e-7f;
}

// Slack around the broadphase box of a trigger placed by hand: at least this many metres, or this share of
// the box's largest side. Moves that stay inside it need no search of the tree for new neighbours, which
// costs as much as there are boxes around (a crowd's range spheres all overlap each other, so that search
// grows with the square of the crowd, and large boxes meet the most).
constexpr float kPlacedBoundsSlack = 0.5f;
constexpr float kPlacedBoundsSlackShare = 0.1f;

// Drag per second as Bullet's damping, which scales velocity by (1 - damping) per second.
float DragToDamping(float drag, float dt) {
  if (drag <= 0.0f) return 0.0f;
  const float per_step = std::max(0.0f, 1.0f - dt * drag);
  return std::clamp(1.0f - std::pow(per_step, 1.0f / dt), 0.0f, 1.0f);
}

btVector3 FreeAxes(BodyConstraints c, BodyConstraints x, BodyConstraints y, BodyConstraints z) {
  return btVector3(HasAny(c, x) ? 0.0f : 1.0f, HasAny(c, y) ? 0.0f : 1.0f, HasAny(c, z) ? 0.0f : 1.0f);
}

void ClampLength(btVector3& v, float max_length, bool& changed) {
  const btScalar len2 = v.length2();
  if (len2 > max_length * max_length) {
    v *= max_length / std::sqrt(len2);
    changed = true;
  }
}

// A body's solids take its object's layer; a trigger or static volume its own object's. The layer is kept
// on the Bullet object (its second user index, -1 when unknown) and updated when the object changes layer:
// the pair filter runs for every box a moving body's box meets, which in a crowd is many, and reaching the
// layer through the actor, body and object cost a cache miss at each step.
int CachedActorLayer(const btBroadphaseProxy* proxy) {
  const int layer = static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex2();
  return layer >= 0 && layer < 32 ? layer : -1;
}

// The narrow phase of one broadphase pair, skipped while the two are clearly apart. Broadphase boxes are kept
// wider than the objects (see kPlacedBoundsSlack), so pairs come into the cache before they touch; between
// objects further apart than twice the distance at which Bullet keeps a contact point, the narrow phase
// would find nothing and drop what it had, so that is done here without running it.
void WorldCoreNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (dispatcher.needsCollision(o0, o1)) {
    const btCollisionShape* s0 = o0->getCollisionShape();
    const btCollisionShape* s1 = o1->getCollisionShape();
    btVector3 lo0, hi0, lo1, hi1;
    s0->getAabb(o0->getWorldTransform(), lo0, hi0);
    s1->getAabb(o1->getWorldTransform(), lo1, hi1);
    btScalar apart = 0;
    for (int axis = 0; axis < 3; ++axis) apart = std::max({apart, lo1[axis] - hi0[axis], lo0[axis] - hi1[axis]});
    // A pair's manifold keeps points up to the smaller of its shapes' thresholds (or the global one).
    if (apart > 2 * gContactBreakingThreshold &&
        apart > 2 * std::max(std::min(s0->getContactBreakingThreshold(gContactBreakingThreshold),
                                      s1->getContactBreakingThreshold(gContactBreakingThreshold)),
                             gContactBreakingThreshold)) {
      if (pair.m_algorithm) {
        thread_local btManifoldArray manifolds;
        manifolds.resize(0);
        pair.m_algorithm->getAllContactManifolds(manifolds);
        for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
      }
      return;
    }
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
      !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
    return false;
  const int l0 = CachedActorLayer(p0), l1 = CachedActorLayer(p1);
  if (l0 >= 0 && l1 >= 0 && (layer_masks[static_cast<size_t>(l0)] >> l1 & 1u) == 0) return false;
  const Actor* a0 = ActorOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
  const Actor* a1 = ActorOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
  return !(a0 && a1 && a0->body && a0->body == a1->body);
}

WorldCore::WorldCore(Engine& e, PhysicsWorld& o)
    : engine(e),
      owner(o),
      dispatcher(&config),
      broadphase(filter.layer_masks),
      world(&dispatcher, &broadphase, &solver, &config) {
  world.setGravity(ToBt(gravity));
  // Static actors never move on their own; the few that are moved get their bounds refreshed by hand.
  world.setForceUpdateAllAabbs(false);
  broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
  dispatcher.setNearCallback(WorldCoreNearCallback);
  world.getSolverInfo().m_numIterations = 10;
}

WorldCore::~WorldCore() {
  // Components outlive the world only if the engine is torn down unusually; leave them unregistered.
  while (!bodies.empty()) RemoveBody(*bodies.back());
  while (!colliders.empty()) RemoveCollider(*colliders.back());
  contacts.Clear();
}

// ---- registration ------------------------------------------------------------------------------

void WorldCore::AddCollider(Collider& c) {
  ColliderState& s = c.State();
  if (s.registered) return;
  s.world = this;
  s.registered = true;
  s.transform = &c.GetTransform();
  s.registry_index = colliders.size();
  colliders.push_back(&c);
  MarkDirty(c);
}

void WorldCore::RemoveCollider(Collider& c) {
  ColliderState& s = c.State();
  if (!s.registered) return;
  Detach(c);
  if (s.dirty) {
    std::replace(dirty_colliders.begin(), dirty_colliders.end(), &c, static_cast<Collider*>(nullptr));
    s.dirty = false;
  }
  colliders[s.registry_index] = colliders.back();
  colliders[s.registry_index]->State().registry_index = s.registry_index;
  colliders.pop_back();
  s.registered = false;
  s.world = nullptr;
}

void WorldCore::MarkDirty(Collider& c) {
  ColliderState& s = c.State();
  if (!s.registered || s.dirty) return;
  s.dirty = true;
  dirty_colliders.push_back(&c);
}

void WorldCore::AddBody(RigidBody& b) {
  BodyState& s = b.State();
  if (s.registered) return;
  s.world = this;
  s.registered = true;
  s.parked = false;
  s.was_active = true;
  s.list_index = bodies.size();
  bodies.push_back(&b);
  body_states.push_back(&s);
  body_transforms.push_back(&b.GetTransform());
  body_kinematic.push_back(b.IsKinematic() ? 1 : 0);
  s.kinematic = b.IsKinematic();
  s.max_linear_velocity = b.MaxLinearVelocity();
  s.max_angular_velocity = b.MaxAngularVelocity();

  auto actor = std::make_unique<Actor>();
  actor->kind = ActorKind::Body;
  actor->body = &b;
  actor->compound = std::make_unique<btCompoundShape>();
  btRigidBody::btRigidBodyConstructionInfo info(b.Mass(), nullptr, actor->compound.get());
  auto rigid = std::make_unique<btRigidBody>(info);
  rigid->setUserPointer(actor.get());
  rigid->setUserIndex2(b.Owner().Layer());
  const btTransform pose = BodyPose(b);
  rigid->setWorldTransform(pose);
  rigid->setInterpolationWorldTransform(pose);
  rigid->setLinearVelocity(ToBt(s.stored_velocity));
  rigid->setAngularVelocity(ToBt(s.stored_angular_velocity));
  rigid->setSleepingThresholds(0.2f, 0.2f);
  actor->object = std::move(rigid);
  s.actor = std::move(actor);
  s.live = s.actor->Rigid();
  s.built_scale = b.GetTransform().LossyScale();
  MarkDirty(b);
  // Volumes beneath now belong to this body (or stop belonging to an outer one).
  for (Collider* c : b.Owner().GetComponentsInChildren<Collider>()) MarkDirty(*c);
}

void WorldCore::RemoveBody(RigidBody& b) {
  BodyState& s = b.State();
  if (!s.registered) return;
  btRigidBody* rb = s.Live();
  if (rb && rb->getBroadphaseHandle()) world.removeRigidBody(rb);
  // A body that comes back (a pooled object shown again) starts at rest.
  s.stored_velocity = Vec3(0.0f);
  s.stored_angular_velocity = Vec3(0.0f);
  s.pending_force = s.pending_torque = s.pending_angular_acceleration = Vec3(0.0f);
  s.has_move_position = s.has_move_rotation = false;
  for (Collider* c : s.members) {
    c->State().body = nullptr;
    c->State().placed = false;
    MarkDirty(*c);
  }
  for (Collider* c : s.triggers) {
    ColliderState& cs = c->State();
    world.removeCollisionObject(cs.own_actor->object.get());
    cs.own_actor.reset();
    cs.body = nullptr;
    cs.placed = false;
    MarkDirty(*c);
  }
  s.members.clear();
  s.members_apart.clear();
  s.has_members_apart = false;
  s.triggers.clear();
  s.actor.reset();
  s.live = nullptr;
  if (s.dirty) {
    std::replace(dirty_bodies.begin(), dirty_bodies.end(), &b, static_cast<RigidBody*>(nullptr));
    s.dirty = false;
  }
  std::replace(fallen.begin(), fallen.end(), &b, static_cast<RigidBody*>(nullptr));
  bodies[s.list_index] = bodies.back();
  bodies[s.list_index]->State().list_index = s.list_index;
  bodies.pop_back();
  body_states[s.list_index] = body_states.back();
  body_states.pop_back();
  body_transforms[s.list_index] = body_transforms.back();
  body_transforms.pop_back();
  body_kinematic[s.list_index] = body_kinematic.back();
  body_kinematic.pop_back();
  s.registered = false;
  s.parked = false;
  s.world = nullptr;
}

void WorldCore::LayerChanged(GameObject& object) {
  for (const auto& component : object.Components()) {
    if (auto* body = dynamic_cast<RigidBody*>(component.get())) {
      if (btRigidBody* rb = body->State().world == this ? body->State().Live() : nullptr) {
        rb->setUserIndex2(object.Layer());
        broadphase.Reclassify(*rb, &dispatcher);
      }
    } else if (auto* collider = dynamic_cast<Collider*>(component.get())) {
      ColliderState& s = collider->State();
      if (s.world == this && s.own_actor && s.own_actor->object) {
        s.own_actor->object->setUserIndex2(object.Layer());
        broadphase.Reclassify(*s.own_actor->object, &dispatcher);
      }
    }
  }
}

void WorldCore::MarkDirty(RigidBody& b) {
  BodyState& s = b.State();
  if (!s.registered || s.dirty) return;
  s.dirty = true;
  dirty_bodies.push_back(&b);
}

// ---- placement ---------------------------------------------------------------------------------

void WorldCore::Warn(Collider& c, const std::string& text) {
  if (c.State().warned) return;
  c.State().warned = true;
  engine.GetLog().Warning(text);
}

RigidBody* WorldCore::ResolveBody(const Collider& c) {
  for (const Transform* t = &c.GetTransform(); t; t = t->Parent()) {
    if (RigidBody* rb = t->Owner().GetComponent<RigidBody>())
      if (rb->State().registered && rb->State().world == this) return rb;
  }
  return nullptr;
}

void WorldCore::Detach(Collider& c) {
  ColliderState& s = c.State();
  if (s.own_actor) {
    world.removeCollisionObject(s.own_actor->object.get());
    std::vector<Collider*>& list = s.body ? s.body->State().triggers : statics;
    list[s.list_index] = list.back();
    list[s.list_index]->State().list_index = s.list_index;
    list.pop_back();
    if (!s.body) {
      static_poll[s.list_index] = static_poll.back();
      static_poll.pop_back();
    }
    s.own_actor.reset();
    if (s.static_under_body) --statics_under_bodies;
    s.static_under_body = false;
  } else if (s.body) {
    BodyState& bs = s.body->State();
    bs.members.erase(std::remove(bs.members.begin(), bs.members.end(), &c), bs.members.end());
    bs.members_apart.erase(std::remove(bs.members_apart.begin(), bs.members_apart.end(), &c), bs.members_apart.end());
    bs.has_members_apart = !bs.members_apart.empty();
    // Until the rebuild, contacts that name this child resolve to nothing.
    if (bs.actor)
      std::replace(bs.actor->colliders.begin(), bs.actor->colliders.end(), &c, static_cast<Collider*>(nullptr));
    MarkDirty(*s.body);
  }
  s.body = nullptr;
  s.placed = false;
}

void WorldCore::Place(Collider& c) {
  ColliderState& s = c.State();
  RigidBody* body = ResolveBody(c);
  bool under_body = false;
  if (body && c.Shape() == ColliderShape::Mesh) {
    Warn(c, "MeshCollider on " + c.Owner().Name() + " stays static level geometry; it does not move with the body of " +
                body->Owner().Name());
    body = nullptr;
    under_body = true;
  }
  const Vec3 scale = c.GetTransform().LossyScale();
  s.built_scale = scale;
  s.placed_parent = c.GetTransform().Parent();
  s.placed_root = &c.GetTransform().Root();
  if (body && !c.IsTrigger()) {
    body->State().members.push_back(&c);
    if (&c.Owner() != &body->Owner()) {
      body->State().members_apart.push_back(&c);
      body->State().has_members_apart = true;
    }
    s.body = body;
    s.placed = true;
    MarkDirty(*body);
    return;
  }
  ShapeBundle bundle = BuildShape(c, scale);
  if (!bundle.shape) {
    Warn(c, "Collider on " + c.Owner().Name() + " has no usable shape (empty mesh or bad triangle index); ignored");
    return;
  }
  auto actor = std::make_unique<Actor>();
  actor->kind = body ? ActorKind::BodyTrigger : ActorKind::Static;
  actor->body = body;
  actor->colliders.push_back(&c);
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(bundle.shape.get());
  object->setUserPointer(actor.get());
  object->setUserIndex2(c.Owner().Layer());
  object->setWorldTransform(ShapePose(c));
  int flags = c.IsTrigger() ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
  if (!body) flags |= btCollisionObject::CF_STATIC_OBJECT;
  object->setCollisionFlags(flags);
  // Triggers that follow a body stay awake so they keep reporting while the body sleeps.
  object->forceActivationState(body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  actor->shapes.push_back(std::move(bundle));
  actor->object = std::move(object);
  int group = kGroupStatic;
  int mask = kMaskStatic;
  if (body) {
    group = kGroupBodyTrigger;
    mask = kMaskBodyTrigger;
  } else if (c.IsTrigger()) {
    group = kGroupStaticTrigger;
    mask = kMaskStaticTrigger;
  }
  world.addCollisionObject(actor->object.get(), group, mask);
  s.own_actor = std::move(actor);
  s.body = body;
  s.placed = true;
  s.static_under_body = under_body;
  statics_under_bodies += under_body ? 1 : 0;
  std::vector<Collider*>& list = body ? body->State().triggers : statics;
  s.list_index = list.size();
  list.push_back(&c);
  if (!body) static_poll.push_back(StaticPoll{&c.GetTransform(), true});
}

void WorldCore::RebuildBody(RigidBody& b) {
  BodyState& s = b.State();
  btRigidBody* rb = s.Live();
  if (!rb) return;
  Actor& a = *s.actor;
  if (rb->getBroadphaseHandle()) world.removeRigidBody(rb);
  a.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(s.members.size()));
  rb->setCollisionShape(a.compound.get());
  a.shapes.clear();
  a.colliders.clear();

  s.built_scale = b.GetTransform().LossyScale();
  const btTransform pose = BodyPose(b);
  const btTransform to_body = pose.inverse();
  s.SetOffset(btTransform::getIdentity());
  if (s.members.size() == 1) {
    // One volume needs no compound: the body simulates the shape itself, framed at the shape's pose.
    Collider* single = s.members[0];
    const Vec3 scale = single->GetTransform().LossyScale();
    single->State().built_scale = scale;
    ShapeBundle bundle = BuildShape(*single, scale);
    if (bundle.shape) {
      s.SetOffset(to_body * ShapePose(*single));
      rb->setCollisionShape(bundle.shape.get());
      a.colliders.push_back(single);
      a.shapes.push_back(std::move(bundle));
    }
  } else {
    for (Collider* c : s.members) {
      const Vec3 scale = c->GetTransform().LossyScale();
      c->State().built_scale = scale;
      ShapeBundle bundle = BuildShape(*c, scale);
      if (!bundle.shape) continue;
      a.compound->addChildShape(to_body * ShapePose(*c), bundle.shape.get());
      a.colliders.push_back(c);
      a.shapes.push_back(std::move(bundle));
    }
  }
  rb->setWorldTransform(s.SimPose(pose));
  rb->setInterpolationWorldTransform(s.SimPose(pose));
  ApplyMassProps(b);
  ApplyDamping(b);
  ApplyFactors(b);

  // Continuous collision for bodies that move more than half their thickness in one step.
  if (a.colliders.empty()) {
    rb->setCcdMotionThreshold(0.0f);
  } else {
    btTransform identity;
    identity.setIdentity();
    btVector3 lo, hi;
    rb->getCollisionShape()->getAabb(identity, lo, hi);
    const btVector3 half = (hi - lo) * 0.5f;
    const float thickness = std::min({half.x(), half.y(), half.z()});
    rb->setCcdMotionThreshold(thickness * 0.5f);
    rb->setCcdSweptSphereRadius(thickness * 0.8f);
  }

  if (b.IsKinematic())
    world.addRigidBody(rb, kGroupKinematic, kMaskKinematic);
  else
    world.addRigidBody(rb, kGroupDynamic, kMaskDynamic);
  ApplyGravity(b);
  if (b.IsKinematic()) {
    rb->forceActivationState(DISABLE_DEACTIVATION);
  } else if (s.parked) {
    rb->forceActivationState(DISABLE_SIMULATION);
  } else {
    rb->forceActivationState(ACTIVE_TAG);
    rb->setDeactivationTime(0.0f);
  }
  s.was_active = true;
}

// ---- body properties ---------------------------------------------------------------------------

void WorldCore::ApplyMassProps(RigidBody& b) {
  if (b.State().registered && b.State().world == this) {
    body_kinematic[b.State().list_index] = b.IsKinematic() ? 1 : 0;
    b.State().kinematic = b.IsKinematic();
  }
  btRigidBody* rb = b.State().Live();
  if (!rb) return;
  if (b.IsKinematic()) {
    rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    rb->setMassProps(0.0f, btVector3(0, 0, 0));
    rb->setLinearVelocity(btVector3(0, 0, 0));
    rb->setAngularVelocity(btVector3(0, 0, 0));
  } else {
    rb->setCollisionFlags(rb->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    btVector3 inertia(0, 0, 0);
    if (!b.State().actor->colliders.empty()) rb->getCollisionShape()->calculateLocalInertia(b.Mass(), inertia);
    // A body without volumes still turns, like a half-metre ball.
    if (!(inertia.x() > 0.0f && inertia.y() > 0.0f && inertia.z() > 0.0f) || !Finite(inertia))
      inertia = btVector3(1, 1, 1) * (0.1f * b.Mass());
    rb->setMassProps(b.Mass(), inertia);
  }
  rb->updateInertiaTensor();
}

void WorldCore::ApplyDamping(RigidBody& b) {
  if (btRigidBody* rb = b.State().Live())
    rb->setDamping(DragToDamping(b.Drag(), step_dt), DragToDamping(b.AngularDrag(), step_dt));
}

void WorldCore::ApplyGravity(RigidBody& b) {
  btRigidBody* rb = b.State().Live();
  if (!rb) return;
  if (b.UseGravity()) {
    rb->setFlags(rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    rb->setGravity(ToBt(gravity));
  } else {
    rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb->setGravity(btVector3(0, 0, 0));
  }
}

void WorldCore::ApplyFactors(RigidBody& b) {
  btRigidBody* rb = b.State().Live();
  if (!rb) return;
  const BodyConstraints c = b.Constraints();
  const btVector3 linear =
      FreeAxes(c, BodyConstraints::FreezePositionX, BodyConstraints::FreezePositionY, BodyConstraints::FreezePositionZ);
  const btVector3 angular =
      FreeAxes(c, BodyConstraints::FreezeRotationX, BodyConstraints::FreezeRotationY, BodyConstraints::FreezeRotationZ);
  rb->setLinearFactor(linear);
  rb->setAngularFactor(angular);
  rb->setLinearVelocity(rb->getLinearVelocity() * linear);
  rb->setAngularVelocity(rb->getAngularVelocity() * angular);
}

// ---- poses -------------------------------------------------------------------------------------

void WorldCore::Teleport(BodyState& s, const btTransform& object_pose) {
  btRigidBody* rb = s.Live();
  if (!rb) return;
  const btTransform pose = s.SimPose(object_pose);
  rb->setWorldTransform(pose);
  rb->setInterpolationWorldTransform(pose);
  if (!s.kinematic) {
    if (s.parked) {
      s.parked = false;
      rb->forceActivationState(ACTIVE_TAG);
    }
    rb->activate(true);
    s.was_active = true;
  }
  RefreshBounds(*rb);
  FollowBody(s);
}

void WorldCore::FollowBody(BodyState& s) {
  for (Collider* c : s.triggers) SetStaticPose(*c);
}

void WorldCore::SetStaticPose(Collider& c) {
  const ColliderState& s = c.State();
  btCollisionObject* object = s.own_actor->object.get();
  object->setWorldTransform(ShapePose(c, *s.transform));
  RefreshBounds(*object);
}

void WorldCore::RefreshBounds(btCollisionObject& object) {
  btBroadphaseProxy* handle = object.getBroadphaseHandle();
  if (!handle) return;
  // The box Bullet itself would give the object: its shape's bounds plus the contact threshold, swept from
  // the interpolated pose for bodies the solver moves.
  btVector3 lo, hi;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
  const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  lo -= threshold;
  hi += threshold;
  if (world.getDispatchInfo().m_useContinuous && object.getInternalType() == btCollisionObject::CO_RIGID_BODY &&
      !object.isStaticOrKinematicObject()) {
    btVector3 lo2, hi2;
    object.getCollisionShape()->getAabb(object.getInterpolationWorldTransform(), lo2, hi2);
    lo.setMin(lo2 - threshold);
    hi.setMax(hi2 + threshold);
  }
  Actor* actor = ActorOf(&object);
  if (!object.isStaticObject() && (hi - lo).length2() >= btScalar(1e12)) {
    object.setUserIndex3(-1);
    if (actor) actor->exact_epoch = -1;
    world.updateSingleAabb(&object);  // absurdly large: Bullet stops it and says so
    return;
  }
  // Still inside the box it has in the tree: Bullet keeps that box and searches nothing. Otherwise hand it a
  // wider box, so the next small moves stay inside. Pairs still come from the boxes in the tree, which hold
  // the exact ones, so every pair that touches is found; the narrow phase decides contact as before.
  auto* proxy = static_cast<btDbvtProxy*>(handle);
  // Only triggers get the slack: a solid's extra neighbours would bring speculative contact points (and their
  // friction) into the solver and change how it moves; a trigger's pairs only report.
  const bool trigger = (object.getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
  const bool inside = !trigger || (proxy->leaf && proxy->stage != btDbvtBroadphase::STAGECOUNT &&
                                   proxy->leaf->volume.Contain(btDbvtVolume::FromMM(lo, hi)));
  if (actor) {
    actor->exact_lo = lo;
    actor->exact_hi = hi;
    actor->holds_slack = !inside;
    actor->exact_epoch = world.bounds_epoch;
  }
  // The broadphase holds Bullet's own box for this pose: its bounds update has nothing left to do this step.
  object.setUserIndex3(inside ? world.bounds_epoch : -1);
  if (!inside) {
    const btVector3 size = hi - lo;
    const btScalar margin = std::max(kPlacedBoundsSlack, kPlacedBoundsSlackShare * size[size.maxAxis()]);
    const btVector3 slack(margin, margin, margin);
    lo -= slack;
    hi += slack;
  }
  broadphase.setAabb(handle, lo, hi, &dispatcher);
}

bool WorldCore::RepeatBounds(btCollisionObject& object) {
  Actor* actor = ActorOf(&object);
  btBroadphaseProxy* handle = object.getBroadphaseHandle();
  if (!actor || !handle || actor->exact_epoch != world.bounds_epoch ||
      !(object.getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE))
    return false;
  if (actor->holds_slack) {
    // The refresh again would find the exact box inside the slack one now in the tree and hand it over as
    // it is: the tree keeps its boxes, and only the boxes kept beside them change.
    handle->m_aabbMin = actor->exact_lo;
    handle->m_aabbMax = actor->exact_hi;
    if (actor->twin) {
      actor->twin->m_aabbMin = actor->exact_lo;
      actor->twin->m_aabbMax = actor->exact_hi;
    }
    actor->holds_slack = false;
  }
  object.setUserIndex3(world.bounds_epoch);
  return true;
}

// ---- step --------------------------------------------------------------------------------------

void WorldCore::SyncStructure() {
  if (layer_rules_dirty || broadphase.WantsRegroup()) {
    // Sensors and the volumes they watch move between the broadphase trees.
    broadphase.Regroup(world.getCollisionObjectArray(), layer_rules_dirty, &dispatcher);
    layer_rules_dirty = false;
  }
  // Placing a volume can dirty its body; rebuilding a body dirties nothing, so this settles in one or two rounds.
  while (!dirty_colliders.empty() || !dirty_bodies.empty()) {
    std::vector<Collider*> cs;
    cs.swap(dirty_colliders);
    for (Collider* c : cs) {
      if (!c) continue;
      c->State().dirty = false;
      if (!c->State().registered) continue;
      Detach(*c);
      Place(*c);
    }
    std::vector<RigidBody*> bs;
    bs.swap(dirty_bodies);
    for (RigidBody* b : bs) {
      if (!b) continue;
      b->State().dirty = false;
      if (b->State().registered) RebuildBody(*b);
    }
  }
}

void WorldCore::PollMembersApart(RigidBody& body, BodyState& s, Transform& t) {
  btRigidBody* rb = s.Live();
  btTransform to_body;
  bool have_to_body = false;
  for (Collider* c : s.members_apart) {
    Transform& ct = c->GetTransform();
    if (!ct.HasChanged()) continue;
    to_clear.push_back(&ct);
    if (!ct.IsChildOf(t)) {
      MarkDirty(*c);
      continue;
    }
    if (!SameScale(ct.LossyScale(), c->State().built_scale)) {
      MarkDirty(body);
      continue;
    }
    if (s.dirty) continue;
    auto it = std::find(s.actor->colliders.begin(), s.actor->colliders.end(), c);
    if (it == s.actor->colliders.end()) continue;
    if (!have_to_body) {
      to_body = BodyPose(body).inverse();
      have_to_body = true;
    }
    const btTransform local = to_body * ShapePose(*c);
    if (rb->getCollisionShape() != s.actor->compound.get()) {
      // The single volume moved on the body: move the simulated frame with it, keeping the object still.
      if (!SamePose(local, s.offset)) {
        s.SetOffset(local);
        Teleport(s, WorldCoreTransformPose(t));
      }
      continue;
    }
    const int index = static_cast<int>(it - s.actor->colliders.begin());
    if (!SamePose(local, s.actor->compound->getChildTransform(index))) {
      s.actor->compound->updateChildTransform(index, local, true);
      RefreshBounds(*rb);
    }
  }
}

void WorldCore::PollPoses() {
  for (size_t i = 0; i < bodies.size(); ++i) {
    BodyState& s = *body_states[i];
    btRigidBody* rb = s.Live();
    if (!rb) continue;
    Transform& t = *body_transforms[i];
    bool teleported = false;
    if (t.HasChanged()) {
      to_clear.push_back(&t);
      if (!SameScale(t.LossyScale(), s.built_scale)) {
        MarkDirty(*bodies[i]);
        for (Collider* c : s.triggers) MarkDirty(*c);
      }
      Teleport(s, WorldCoreTransformPose(t));
      teleported = true;
    }
    // Most bodies have no volumes on other objects; the flag is read instead of the list.
    if (s.has_members_apart) PollMembersApart(*bodies[i], s, t);
    for (Collider* c : s.triggers) {
      Transform& ct = *c->State().transform;
      if (!ct.HasChanged()) continue;
      to_clear.push_back(&ct);
      if (!ct.IsChildOf(t) || !SameScale(ct.LossyScale(), c->State().built_scale))
        MarkDirty(*c);
      else if (!teleported || !RepeatBounds(*c->State().own_actor->object))
        SetStaticPose(*c);  // (after a teleport the body has just placed it at this very pose)
    }
    // Nothing later in the poll reads this body's transforms again (no transform is written during it, so
    // the stamp the flags take is the same as at its end): clear them while they are still in the cache.
    if (statics_under_bodies == 0) {
      for (Transform* cleared : to_clear) cleared->ClearChanged();
      to_clear.clear();
    }
  }
  for (size_t i = 0; i < statics.size(); ++i) {
    StaticPoll& poll = static_poll[i];
    const bool fresh = poll.fresh;
    poll.fresh = false;
    Transform& ct = *poll.transform;
    if (!ct.HasChanged()) continue;
    Collider* c = statics[i];
    ColliderState& cs = c->State();
    to_clear.push_back(&ct);
    // Moved under a body, or rescaled: place it again.
    if (ct.Parent() != cs.placed_parent || &ct.Root() != cs.placed_root) {
      cs.placed_parent = ct.Parent();
      cs.placed_root = &ct.Root();
      if (c->Shape() != ColliderShape::Mesh && ResolveBody(*c)) {
        MarkDirty(*c);
        continue;
      }
    }
    if (!SameScale(ct.LossyScale(), cs.built_scale)) {
      MarkDirty(*c);
      continue;
    }
    SetStaticPose(*c);
    // A static volume that moves (a sensor carried by a character without a body) must also meet
    // sleeping bodies, so it stays awake from then on.
    btCollisionObject* object = cs.own_actor->object.get();
    if (!fresh && object->getActivationState() != ACTIVE_TAG) {
      object->forceActivationState(ACTIVE_TAG);
      world.Track(*object);
    }
  }
  for (Transform* t : to_clear) t->ClearChanged();
  to_clear.clear();
}

void WorldCore::PreStep(float dt) {
  for (size_t i = 0; i < bodies.size(); ++i) {
    BodyState& s = *body_states[i];
    btRigidBody* rb = s.Live();
    if (!rb || s.parked) continue;
    if (s.has_move_position || s.has_move_rotation) {
      btTransform pose = s.ObjectPose(rb->getWorldTransform());
      if (s.has_move_position) pose.setOrigin(ToBt(s.move_position));
      if (s.has_move_rotation) pose.setRotation(ToBt(s.move_rotation));
      s.has_move_position = s.has_move_rotation = false;
      if (s.kinematic) {
        // Only the target pose: Bullet derives the kinematic velocity from the move, so it pushes.
        rb->setWorldTransform(s.SimPose(pose));
        RefreshBounds(*rb);
      } else {
        Teleport(s, pose);
      }
      Transform& t = *body_transforms[i];
      t.SetPositionAndRotation(ToVec3(pose.getOrigin()), ToQuat(pose.getRotation()));
      to_clear.push_back(&t);
      // The other members share the body's transform.
      for (Collider* c : s.members_apart) to_clear.push_back(&c->GetTransform());
      FollowBody(s);
      for (Collider* c : s.triggers) to_clear.push_back(c->State().transform);
    }
    if (body_kinematic[i]) {
      s.pre_step_velocity = ToVec3(rb->getLinearVelocity());
      continue;
    }
    btVector3 v = rb->getLinearVelocity();
    btVector3 w = rb->getAngularVelocity();
    bool changed = false;
    if (s.pending_force != Vec3(0.0f) || s.pending_torque != Vec3(0.0f) ||
        s.pending_angular_acceleration != Vec3(0.0f)) {
      v += ToBt(s.pending_force) * (rb->getInvMass() * dt) * rb->getLinearFactor();
      w += (rb->getInvInertiaTensorWorld() * ToBt(s.pending_torque) + ToBt(s.pending_angular_acceleration)) * dt *
           rb->getAngularFactor();
      s.pending_force = s.pending_torque = s.pending_angular_acceleration = Vec3(0.0f);
      changed = true;
    }
    // Large pushes are clamped before the solver sees them, so one step never moves a body absurdly far.
    ClampLength(v, s.max_linear_velocity, changed);
    ClampLength(w, s.max_angular_velocity, changed);
    if (changed) {
      rb->setLinearVelocity(v);
      rb->setAngularVelocity(w);
    }
    s.pre_step_velocity = ToVec3(v);
  }
  for (Transform* t : to_clear) t->ClearChanged();
  to_clear.clear();
}

void WorldCore::PostStep() {
  for (size_t i = 0; i < bodies.size(); ++i) {
    if (body_kinematic[i]) continue;  // moved only by their transforms: nothing to write back
    BodyState& s = *body_states[i];
    btRigidBody* rb = s.Live();
    if (!rb || s.parked || s.kinematic) continue;
    const bool active = rb->isActive();
    if (!active && !s.was_active) continue;
    s.was_active = active;
    const btTransform pose = s.ObjectPose(rb->getWorldTransform());
    if (!Finite(pose.getOrigin()) || !Finite(rb->getLinearVelocity()) || !Finite(rb->getAngularVelocity())) {
      engine.GetLog().Error("RigidBody on " + bodies[i]->Owner().Name() + " left the valid range; reset to rest");
      rb->setLinearVelocity(btVector3(0, 0, 0));
      rb->setAngularVelocity(btVector3(0, 0, 0));
      Teleport(s, WorldCoreTransformPose(*body_transforms[i]));
      continue;
    }
    btVector3 v = rb->getLinearVelocity();
    btVector3 w = rb->getAngularVelocity();
    bool changed = false;
    ClampLength(v, s.max_linear_velocity, changed);
    ClampLength(w, s.max_angular_velocity, changed);
    if (changed) {
      rb->setLinearVelocity(v);
      rb->setAngularVelocity(w);
    }
    Transform& t = *body_transforms[i];
    t.SetPositionAndRotation(ToVec3(pose.getOrigin()), ToQuat(pose.getRotation()));
    to_clear.push_back(&t);
    // The other members share the body's transform.
    for (Collider* c : s.members_apart) to_clear.push_back(&c->GetTransform());
    for (Collider* c : s.triggers) {
      SetStaticPose(*c);
      to_clear.push_back(c->State().transform);
    }
    if (pose.getOrigin().y() < floor_height) {
      s.parked = true;
      rb->setLinearVelocity(btVector3(0, 0, 0));
      rb->setAngularVelocity(btVector3(0, 0, 0));
      rb->forceActivationState(DISABLE_SIMULATION);
      char floor[32];
      std::snprintf(floor, sizeof floor, "%.1f", floor_height);
      engine.GetLog().Warning("RigidBody on " + bodies[i]->Owner().Name() + " fell below the world floor (y " + floor +
                              ") and was stopped");
      fallen.push_back(bodies[i]);
    }
  }
  for (Transform* t : to_clear) t->ClearChanged();
  to_clear.clear();
}

void WorldCore::Step(float dt) {
  step_dt = dt;
  ++step;
  world.bounds_epoch = static_cast<int>(step & 0x7FFFFFFF);
  SyncStructure();
  PollPoses();
  SyncStructure();
  PreStep(dt);
  world.stepSimulation(dt, 0, dt);
  PostStep();
  contacts.Collect(dispatcher, step);
  contacts.Deliver(engine, step);
  std::vector<RigidBody*> report;
  report.swap(fallen);
  for (RigidBody* b : report)
    if (b && !b->IsDestroyed()) owner.BodyFellBelowFloor.Raise(*b);
}

}  // namespace mc::physics_detail

// ---- the tracked world (WorldCore.h) -------------------------------------------------------------

namespace mc::physics_detail {
namespace {

// A static volume added asleep: Bullet's passes would only read it, and set its island record to "none".
bool TrackedWorldLeavesOut(const btCollisionObject& object) {
  return !btRigidBody::upcast(&object) && object.isStaticObject() && object.getActivationState() == ISLAND_SLEEPING;
}

void TrackedWorldSettleLeftOut(btCollisionObject& object) {
  object.setIslandTag(-1);
  object.setCompanionId(-2);
  object.setHitFraction(1.0f);
}

}  // namespace

void TrackedDynamicsWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
  btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
  object->setUserIndex3(-1);  // a new proxy: its box is not yet Bullet's
  if (TrackedWorldLeavesOut(*object)) {
    TrackedWorldSettleLeftOut(*object);
    return;
  }
  tracked_.push_back(object);  // last in the world's array, so the order holds
  if (btRigidBody* body = btRigidBody::upcast(object)) bodies_.push_back(body);
}

void TrackedDynamicsWorld::removeRigidBody(btRigidBody* body) {
  Untrack(body);
  btDiscreteDynamicsWorld::removeRigidBody(body);
}

void TrackedDynamicsWorld::removeCollisionObject(btCollisionObject* object) {
  Untrack(object);
  btDiscreteDynamicsWorld::removeCollisionObject(object);
}

void TrackedDynamicsWorld::Untrack(btCollisionObject* object) {
  // Bullet moves its last object into the hole, which can put the list out of order.
  if (object->getWorldArrayIndex() != getNumCollisionObjects() - 1) tracked_sorted_ = false;
  auto it = std::find(tracked_.begin(), tracked_.end(), object);
  if (it == tracked_.end()) return;
  tracked_.erase(it);
  if (btRigidBody* body = btRigidBody::upcast(object)) {
    auto at = std::find(bodies_.begin(), bodies_.end(), body);
    if (at != bodies_.end()) {
      *at = bodies_.back();
      bodies_.pop_back();
    }
  }
}

void TrackedDynamicsWorld::Track(btCollisionObject& object) {
  if (object.getWorldArrayIndex() < 0 || std::find(tracked_.begin(), tracked_.end(), &object) != tracked_.end())
    return;
  tracked_.push_back(&object);
  tracked_sorted_ = false;
}

void TrackedDynamicsWorld::SortTracked() {
  if (tracked_sorted_) return;
  std::sort(tracked_.begin(), tracked_.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
    return a->getWorldArrayIndex() < b->getWorldArrayIndex();
  });
  tracked_sorted_ = true;
}

bool TrackedDynamicsWorld::UpdatedEveryStep(const btCollisionObject& object) {
  // Kinematic bodies and triggers that follow bodies never sleep; a static volume once woken stays awake.
  // A dynamic body can stop (asleep or parked), and its box is swept by its predicted motion anyway.
  const int state = object.getActivationState();
  if (state == DISABLE_DEACTIVATION) return object.isKinematicObject() || !btRigidBody::upcast(&object);
  return state == ACTIVE_TAG && object.isStaticObject() && !btRigidBody::upcast(&object);
}

void TrackedDynamicsWorld::updateAabbs() {
  if (m_forceUpdateAllAabbs) {
    btDiscreteDynamicsWorld::updateAabbs();
    return;
  }
  SortTracked();
  for (btCollisionObject* object : tracked_) {
    if (!object->isActive()) continue;
    if (object->getUserIndex3() == bounds_epoch && UpdatedEveryStep(*object)) continue;
    updateSingleAabb(object);
  }
}

void TrackedDynamicsWorld::saveKinematicState(btScalar dt) {
  // Each body's own: the order does not matter.
  for (btRigidBody* body : bodies_)
    if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject()) body->saveKinematicState(dt);
}

void TrackedDynamicsWorld::calculateSimulationIslands() {
  // Bullet's own pass over the objects it simulates, in the same order; the static ones left out keep the
  // record it would write on them.
  SortTracked();
  btSimulationIslandManager& islands = *getSimulationIslandManager();
  int index = 0;
  for (btCollisionObject* object : tracked_) {
    if (!object->isStaticOrKinematicObject()) object->setIslandTag(index++);
    object->setCompanionId(-1);
    object->setHitFraction(1.0f);
  }
  islands.initUnionFind(index);
  islands.findUnions(getDispatcher(), this);
  btUnionFind& unions = islands.getUnionFind();
  for (int i = 0; i < m_predictiveManifolds.size(); ++i) {
    const btPersistentManifold* manifold = m_predictiveManifolds[i];
    const btCollisionObject* a = manifold->getBody0();
    const btCollisionObject* b = manifold->getBody1();
    if (a && !a->isStaticOrKinematicObject() && b && !b->isStaticOrKinematicObject())
      unions.unite(a->getIslandTag(), b->getIslandTag());
  }
  for (int i = 0; i < m_constraints.size(); ++i) {
    const btTypedConstraint* constraint = m_constraints[i];
    if (!constraint->isEnabled()) continue;
    const btRigidBody* a = &constraint->getRigidBodyA();
    const btRigidBody* b = &constraint->getRigidBodyB();
    if (!a->isStaticOrKinematicObject() && !b->isStaticOrKinematicObject())
      unions.unite(a->getIslandTag(), b->getIslandTag());
  }
  index = 0;
  for (btCollisionObject* object : tracked_) {
    if (!object->isStaticOrKinematicObject()) {
      object->setIslandTag(unions.find(index));
      unions.getElement(index).m_sz = object->getWorldArrayIndex();
      object->setCompanionId(-1);
      ++index;
    } else {
      object->setIslandTag(-1);
      object->setCompanionId(-2);
    }
  }
}

}  // namespace mc::physics_detail

// ---- the split broadphase (SplitBroadphase.h) ----------------------------------------------------
// Kept in this file so the physics sources stay as they were grouped for the unity build.

namespace mc::physics_detail {
namespace {

int SplitLayerOf(const btCollisionObject& object) {
  const int layer = object.getUserIndex2();
  return layer >= 0 && layer < 32 ? layer : -1;
}

bool SplitIsTrigger(const btCollisionObject& object) {
  return (object.getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

// Adds a pair for every sensor leaf a twin's box meets, as Bullet's own tree search would.
struct SplitTwinCollider : btDbvt::ICollide {
  SplitTwinCollider(btOverlappingPairCache& c, btDbvtProxy& t) : cache(c), twin(t) {}
  void Process(const btDbvtNode* leaf) override {
    cache.addOverlappingPair(&twin, static_cast<btDbvtProxy*>(leaf->data));
  }
  btOverlappingPairCache& cache;
  btDbvtProxy& twin;
};

}  // namespace

SplitBroadphase::SplitBroadphase(const std::array<std::uint32_t, 32>& layer_masks)
    : layer_masks_(layer_masks), main_(&cache_), sensors_(&cache_), twins_(&cache_) {
  // The side trees never search themselves: sensors meet only twins, found by hand below.
  sensors_.m_deferedcollide = true;
  twins_.m_deferedcollide = true;
}

SplitBroadphase::~SplitBroadphase() = default;

bool SplitBroadphase::WantsSensor(const btCollisionObject& object) const {
  const int layer = SplitLayerOf(object);
  return layer >= 0 && SplitIsTrigger(object) && (sensor_layers_ >> layer & 1u);
}

bool SplitBroadphase::WantsTwin(const btCollisionObject& object) const {
  const int layer = SplitLayerOf(object);
  return layer >= 0 && (watched_layers_ >> layer & 1u) && !WantsSensor(object);
}

bool SplitBroadphase::InSensorTree(const btCollisionObject& object) const {
  const Actor* a = ActorOf(&object);
  return a && a->sensor_proxy;
}

bool SplitBroadphase::CouldBeSensor(const btCollisionObject& object) const {
  const int layer = SplitLayerOf(object);
  return layer >= 0 && SplitIsTrigger(object) && (candidate_sensors_ >> layer & 1u);
}

void SplitBroadphase::Count(btCollisionObject& object) {
  Actor* actor = ActorOf(&object);
  if (!actor) return;
  const bool could = object.getBroadphaseHandle() && CouldBeSensor(object);
  if (could != actor->counted_sensor) {
    actor->counted_sensor = could;
    sensor_volumes_ += could ? 1 : -1;
  }
}

void SplitBroadphase::Regroup(btCollisionObjectArray& objects, bool rules_changed, btDispatcher* dispatcher) {
  if (rules_changed) {
    std::uint32_t candidates = 0;
    for (int layer = 0; layer < 32; ++layer) {
      const std::uint32_t meets = layer_masks_[static_cast<size_t>(layer)];
      if (!(meets >> layer & 1u) && std::popcount(meets) <= kSensorMaxLayers) candidates |= 1u << layer;
    }
    std::uint32_t watched = 0;
    for (int layer = 0; layer < 32; ++layer)
      if (candidates >> layer & 1u) watched |= layer_masks_[static_cast<size_t>(layer)];
    // A layer another sensor watches stays in the main tree, so sensors never need to meet each other.
    candidate_sensors_ = candidates & ~watched;
    candidate_watched_ = watched;
    for (int i = 0; i < objects.size(); ++i) Count(*objects[i]);
  }
  bool split = split_on_ ? sensor_volumes_ >= split_below : sensor_volumes_ > split_above;
  if (!candidate_sensors_) split = false;
  const std::uint32_t sensors = split ? candidate_sensors_ : 0;
  const std::uint32_t watched = split ? candidate_watched_ : 0;
  split_on_ = split;
  if (sensors == sensor_layers_ && watched == watched_layers_) return;
  sensor_layers_ = sensors;
  watched_layers_ = watched;
  for (int i = 0; i < objects.size(); ++i) Reclassify(*objects[i], dispatcher);
}

btBroadphaseProxy* SplitBroadphase::createProxy(const btVector3& aabb_min, const btVector3& aabb_max, int shape_type,
                                                void* user, int group, int mask, btDispatcher* dispatcher) {
  auto* object = static_cast<btCollisionObject*>(user);
  Actor* actor = ActorOf(object);
  if (actor && CouldBeSensor(*object) && !actor->counted_sensor) {
    actor->counted_sensor = true;
    ++sensor_volumes_;
  }
  if (actor && WantsSensor(*object)) {
    // Numbered in the main tree's sequence, so pairs keep the order (and sides) the single tree gave them.
    const int uid = ++main_.m_gid;
    auto* proxy = static_cast<btDbvtProxy*>(
        sensors_.createProxy(aabb_min, aabb_max, shape_type, user, group, mask, dispatcher));
    proxy->m_uniqueId = uid;
    actor->sensor_proxy = true;
    PairSensor(*proxy);
    return proxy;
  }
  btBroadphaseProxy* proxy = main_.createProxy(aabb_min, aabb_max, shape_type, user, group, mask, dispatcher);
  if (actor) {
    actor->sensor_proxy = false;
    if (WantsTwin(*object)) AddTwin(*proxy, dispatcher);
  }
  return proxy;
}

void SplitBroadphase::AddTwin(btBroadphaseProxy& main, btDispatcher* dispatcher) {
  auto* object = static_cast<btCollisionObject*>(main.m_clientObject);
  Actor* actor = ActorOf(object);
  if (!actor || actor->twin) return;
  auto* twin = static_cast<btDbvtProxy*>(twins_.createProxy(main.m_aabbMin, main.m_aabbMax, 0, object,
                                                            main.m_collisionFilterGroup,
                                                            main.m_collisionFilterMask, dispatcher));
  // The twin stands for the object: same number, so a pair with a sensor is keyed and ordered as before.
  twin->m_uniqueId = main.m_uniqueId;
  actor->twin = twin;
  twins_list_.push_back(twin);
  PairTwin(*twin);
}

void SplitBroadphase::RemoveTwin(btCollisionObject& object, btDispatcher* dispatcher) {
  Actor* actor = ActorOf(&object);
  if (!actor || !actor->twin) return;
  btDbvtProxy* twin = actor->twin;
  actor->twin = nullptr;
  twins_list_.erase(std::remove(twins_list_.begin(), twins_list_.end(), twin), twins_list_.end());
  twins_.destroyProxy(twin, dispatcher);  // drops its pairs
  main_.m_needcleanup = true;
}

void SplitBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
  Actor* actor = ActorOf(object);
  if (actor && actor->counted_sensor) {
    actor->counted_sensor = false;
    --sensor_volumes_;
  }
  if (actor && actor->sensor_proxy) {
    actor->sensor_proxy = false;
    sensors_.destroyProxy(proxy, dispatcher);
    return;
  }
  if (object) RemoveTwin(*object, dispatcher);
  main_.destroyProxy(proxy, dispatcher);
}

void SplitBroadphase::PairSensor(btDbvtProxy& sensor) {
  for (btDbvtProxy* twin : twins_list_)
    if (Intersect(twin->leaf->volume, sensor.leaf->volume)) cache_.addOverlappingPair(twin, &sensor);
}

void SplitBroadphase::PairTwin(btDbvtProxy& twin) {
  if (!sensors_.m_sets[0].m_root) return;
  SplitTwinCollider collider(cache_, twin);
  sensors_.m_sets[0].collideTV(sensors_.m_sets[0].m_root, twin.leaf->volume, collider);
}

void SplitBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabb_min, const btVector3& aabb_max,
                              btDispatcher* dispatcher) {
  Actor* actor = ActorOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
  if (actor && actor->sensor_proxy) {
    // A leaf placed anew (its box left the old one) meets the twins again, as Bullet's tree search would.
    const unsigned before = sensors_.m_updates_done;
    sensors_.setAabb(proxy, aabb_min, aabb_max, dispatcher);
    if (sensors_.m_updates_done != before) {
      PairSensor(*static_cast<btDbvtProxy*>(proxy));
      main_.m_needcleanup = true;
    }
    return;
  }
  main_.setAabb(proxy, aabb_min, aabb_max, dispatcher);
  if (actor && actor->twin) {
    const unsigned before = twins_.m_updates_done;
    twins_.setAabb(actor->twin, aabb_min, aabb_max, dispatcher);
    if (twins_.m_updates_done != before) {
      PairTwin(*actor->twin);
      main_.m_needcleanup = true;
    }
  }
}

void SplitBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabb_min, btVector3& aabb_max) const {
  aabb_min = proxy->m_aabbMin;
  aabb_max = proxy->m_aabbMax;
}

void SplitBroadphase::rayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback,
                              const btVector3& aabb_min, const btVector3& aabb_max) {
  main_.rayTest(from, to, callback, aabb_min, aabb_max);
  if (query_sensors && sensors_.m_sets[0].m_root) sensors_.rayTest(from, to, callback, aabb_min, aabb_max);
}

void SplitBroadphase::aabbTest(const btVector3& aabb_min, const btVector3& aabb_max,
                               btBroadphaseAabbCallback& callback) {
  main_.aabbTest(aabb_min, aabb_max, callback);
  if (query_sensors && sensors_.m_sets[0].m_root) sensors_.aabbTest(aabb_min, aabb_max, callback);
}

void SplitBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  // The main tree's clean-up walks every pair in the shared cache, dropping those whose leaves (in whichever
  // tree) no longer meet, so pairs of sensors end as Bullet's own do.
  main_.calculateOverlappingPairs(dispatcher);
}

void SplitBroadphase::getBroadphaseAabb(btVector3& aabb_min, btVector3& aabb_max) const {
  main_.getBroadphaseAabb(aabb_min, aabb_max);
  if (sensors_.m_sets[0].m_root) {
    btVector3 lo, hi;
    sensors_.getBroadphaseAabb(lo, hi);
    aabb_min.setMin(lo);
    aabb_max.setMax(hi);
  }
}

void SplitBroadphase::resetPool(btDispatcher* dispatcher) {
  main_.resetPool(dispatcher);
  sensors_.resetPool(dispatcher);
  twins_.resetPool(dispatcher);
}

void SplitBroadphase::Reclassify(btCollisionObject& object, btDispatcher* dispatcher) {
  btBroadphaseProxy* handle = object.getBroadphaseHandle();
  Actor* actor = ActorOf(&object);
  if (!handle || !actor) return;
  Count(object);
  if (WantsSensor(object) != actor->sensor_proxy) {
    const btVector3 lo = handle->m_aabbMin, hi = handle->m_aabbMax;
    const int group = handle->m_collisionFilterGroup, mask = handle->m_collisionFilterMask;
    cache_.cleanProxyFromPairs(handle, dispatcher);
    destroyProxy(handle, dispatcher);
    object.setBroadphaseHandle(
        createProxy(lo, hi, object.getCollisionShape()->getShapeType(), &object, group, mask, dispatcher));
    main_.m_needcleanup = true;
    return;
  }
  if (actor->sensor_proxy) return;
  if (WantsTwin(object) && !actor->twin)
    AddTwin(*handle, dispatcher);
  else if (!WantsTwin(object) && actor->twin)
    RemoveTwin(object, dispatcher);
}

}  // namespace mc::physics_detail
