// PhysicsWorld queries: ray first hit, ray all hits, sphere and box casts, sphere overlap; each filtered by
// the layer of the volume's own object and by the trigger rule.
#include <algorithm>
#include <cmath>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WorldCore.h"

#include <LinearMath/btAabbUtil2.h>

namespace mc {

using physics_detail::Actor;
using physics_detail::ActorOf;
using physics_detail::ToBt;
using physics_detail::ToVec3;

namespace {

// Runs the world's geometric queries through Bullet and turns raw results into colliders and
// RaycastHit values. Each query rejects unusable input, syncs the world's structure, builds a
// callback around a QueryFilter, opens a QueryScope on the broadphase and then runs the test.
// Filtering happens twice, first per object on its broadphase proxy and then per collider in
// addSingleResult, since one Bullet object may carry several colliders. Rays go through
// RayDispatch, shape casts through Bullet's convex sweep and overlaps through its contact test.
// The scope and callback are locals that must outlive the test that uses them.
struct QueryFilter {
  std::uint32_t mask;
  QueryTriggers triggers;

  // A null collider fails here, so callers can pass the result of a lookup straight in. The layer
  // tested is that of the collider's own object, not that of the body it is attached to.
  bool Accepts(const Collider* c) const {
    return c && LayerInMask(c->Owner().Layer(), mask) && (triggers == QueryTriggers::Collide || !c->IsTrigger());
  }
  // Cheap rejection of whole objects before the narrow phase; compounds are filtered per child.
  bool MayPass(const btBroadphaseProxy* proxy) const {
    const Actor* a = ActorOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!a || a->colliders.empty()) return false;
    // With several colliders the answer depends on which child is hit, so the object passes and
    // addSingleResult decides. A single collider gives its final answer here and spares the narrow
    // phase.
    return a->colliders.size() > 1 || Accepts(a->colliders[0]);
  }
};

// Shape info is null when the shape has no parts to tell apart, and -1 then stands for "no child
// index". The result may be null, which Accepts turns into a rejection.
Collider* HitCollider(const btCollisionObject* object, const btCollisionWorld::LocalShapeInfo* info) {
  const Actor* a = ActorOf(object);
  return a ? a->ColliderAt(info ? info->m_triangleIndex : -1) : nullptr;
}

// Bullet may report a normal in the object's own space. Only the basis is applied, because a
// direction must turn with the object but not move with it.
btVector3 WorldNormal(const btCollisionObject* object, const btVector3& normal, bool in_world) {
  return in_world ? normal : object->getWorldTransform().getBasis() * normal;
}

// The collider must not be null, since its owner and body are read from it. Callers check that
// their callback accepted one first.
RaycastHit MakeHit(Collider* c, const Vec3& point, const Vec3& normal, float distance) {
  RaycastHit hit;
  hit.point = point;
  hit.normal = Normalized(normal);
  hit.distance = distance;
  hit.collider = c;
  hit.rigidbody = c->AttachedRigidBody();
  hit.game_object = &c->Owner();
  return hit;
}

// Keeps the nearest accepted hit by shrinking m_closestHitFraction, which limits how far later
// tests look.
struct ClosestRay : btCollisionWorld::RayResultCallback {
  explicit ClosestRay(QueryFilter f) : filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.MayPass(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
    Collider* c = HitCollider(r.m_collisionObject, r.m_localShapeInfo);
    // Returning the old fraction leaves the ray at its current length, so a rejected volume does
    // not hide what lies behind it. With an ignored trigger at 0.2 and a wall at 0.6, the fraction
    // stays 1 after the trigger and the wall is still found.
    if (!filter.Accepts(c)) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    collider = c;
    normal = WorldNormal(r.m_collisionObject, r.m_hitNormalLocal, normal_in_world);
    return r.m_hitFraction;
  }
  QueryFilter filter;
  Collider* collider = nullptr;
  btVector3 normal{0, 0, 0};
};

// Gathers hits in the order the broadphase meets them, with no sorting and possibly several per
// collider. RaycastAll puts them in order and drops the repeats.
struct AllRays : btCollisionWorld::RayResultCallback {
  explicit AllRays(QueryFilter f) : filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.MayPass(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
    Collider* c = HitCollider(r.m_collisionObject, r.m_localShapeInfo);
    if (!filter.Accepts(c)) return m_closestHitFraction;
    m_collisionObject = r.m_collisionObject;
    hits.push_back({r.m_hitFraction, c, WorldNormal(r.m_collisionObject, r.m_hitNormalLocal, normal_in_world)});
    return m_closestHitFraction;  // keep going past this hit
  }
  struct Hit {
    float fraction;
    Collider* collider;
    btVector3 normal;
  };
  QueryFilter filter;
  std::vector<Hit> hits;
};

// The sweep counterpart of ClosestRay. It also keeps the contact point, which cannot be worked out
// from the fraction alone because the shape has size.
struct ClosestSweep : btCollisionWorld::ConvexResultCallback {
  explicit ClosestSweep(QueryFilter f) : filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.MayPass(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normal_in_world) override {
    Collider* c = HitCollider(r.m_hitCollisionObject, r.m_localShapeInfo);
    // A volume the shape already overlaps at the start is not "met along the way".
    if (!filter.Accepts(c) || r.m_hitFraction <= 0.0f) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    collider = c;
    // The point is used as a world position without any transform, unlike the normal, which may
    // still need turning.
    point = r.m_hitPointLocal;
    normal = WorldNormal(r.m_hitCollisionObject, r.m_hitNormalLocal, normal_in_world);
    return r.m_hitFraction;
  }
  QueryFilter filter;
  Collider* collider = nullptr;
  btVector3 point{0, 0, 0};
  btVector3 normal{0, 0, 0};
};

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
  OverlapCollector(QueryFilter f, const btCollisionObject* p) : filter(f), probe(p) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.MayPass(proxy); }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet also reports pairs that are near but still apart, with a positive distance. Exactly
    // zero counts as touching.
    if (cp.getDistance() > 0.0f) return 0;
    // The probe can be on either side of the pair, so the side is checked before picking the other
    // object and its matching child index.
    const bool first_is_probe = w0->getCollisionObject() == probe;
    const btCollisionObject* other = first_is_probe ? w1->getCollisionObject() : w0->getCollisionObject();
    const Actor* a = ActorOf(other);
    Collider* c = a ? a->ColliderAt(first_is_probe ? index1 : index0) : nullptr;
    // One collider can produce several contact points, so it is added only the first time. The
    // search is linear in the number of volumes found.
    if (filter.Accepts(c) && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
    return 0;
  }
  QueryFilter filter;
  const btCollisionObject* probe;
  std::vector<Collider*> found;
};

// Walks the broadphase like Bullet's own ray test, but meets boxes exactly: Bullet's convex ray cast loses
// hits on very large boxes (a 0.3 m ray onto a 400 m ground slab misses about one time in ten). Other shapes
// go through Bullet's narrow phase as before.
struct RayDispatch : btBroadphaseRayCallback {
  // The two ends must differ, because the direction between them is normalised. The inverse
  // direction, signs and length are what Bullet's broadphase reads to test its tree nodes.
  RayDispatch(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& cb)
      : from_(from), to_(to), cb_(cb) {
    const btVector3 dir = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      // A zero component gets a huge inverse instead of a division by zero. A ray straight down,
      // (0, -1, 0), gives inverses (large, -1, large) and signs (0, 1, 0).
      m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
    }
    m_lambda_max = dir.dot(to - from);
    from_transform_.setIdentity();
    from_transform_.setOrigin(from);
    to_transform_.setIdentity();
    to_transform_.setOrigin(to);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    // Nothing can be nearer than fraction zero, so the object needs no test.
    if (cb_.m_closestHitFraction == btScalar(0)) return false;
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!cb_.needsCollision(object->getBroadphaseHandle())) return true;
    const btCollisionShape* shape = object->getCollisionShape();
    // Only an object whose own shape is a box takes the exact path below. A compound is not a box,
    // so Bullet visits its children.
    if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) {
      btCollisionWorld::rayTestSingle(from_transform_, to_transform_, object, shape, object->getWorldTransform(), cb_);
      return true;
    }
    const btTransform& pose = object->getWorldTransform();
    // In the box's own space the box is axis-aligned and centred on the origin, so a rotated box
    // needs no special case. Fractions along the segment are the same in both spaces.
    const btVector3 local_from = pose.invXform(from_);
    const btVector3 local_to = pose.invXform(to_);
    const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
    // A ray that starts inside a volume does not hit it.
    if (btOutcode(local_from, half) == 0) return true;
    // The fraction goes in as the farthest distance of interest and comes back as the entry point.
    // A ray from y = 5 to y = -5 onto a box of half height 1 enters at y = 1, giving 0.4. The
    // strict comparison lets an earlier hit win a tie.
    btScalar fraction = cb_.m_closestHitFraction;
    btVector3 normal(0, 0, 0);
    if (btRayAabb(local_from, local_to, -half, half, fraction, normal) && fraction < cb_.m_closestHitFraction) {
      // btRayAabb reports the face normal pointing into the box.
      btCollisionWorld::LocalRayResult result(object, nullptr, pose.getBasis() * -normal, fraction);
      cb_.addSingleResult(result, true);
    }
    return true;
  }

  btVector3 from_, to_;
  btTransform from_transform_, to_transform_;
  btCollisionWorld::RayResultCallback& cb_;
};

void RayTest(btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& cb) {
  RayDispatch dispatch(from, to, cb);
  world.getBroadphase()->rayTest(from, to, dispatch);
}

// Sensors (see SplitBroadphase) are triggers on their own layers: a query that ignores triggers, or those
// layers, need not walk their tree.
bool QueryMeetsSensors(const physics_detail::WorldCore& core, std::uint32_t mask, QueryTriggers triggers) {
  return triggers == QueryTriggers::Collide && (mask & core.broadphase.SensorLayers()) != 0;
}

// Fills unit and length only when it returns true, so callers must not read them after a failure.
bool ValidDirection(const Vec3& direction, float max_distance, Vec3& unit, float& length) {
  // The negated comparison also rejects a NaN distance. The squared limit of 1e-12 means
  // directions shorter than 1e-6 are refused, as they cannot be normalised reliably.
  if (!(max_distance > 0.0f) || SqrLength(direction) < 1e-12f) return false;
  if (!std::isfinite(direction.x) || !std::isfinite(direction.y) || !std::isfinite(direction.z)) return false;
  unit = Normalized(direction);
  // The cap makes an infinite max_distance usable, since the ray needs a finite end point.
  // Infinity becomes 100000.
  length = std::min(max_distance, kMaxQueryDistance);
  return true;
}

bool FiniteVec(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// On a miss or bad input hit is left untouched, so its old contents must not be read after false.
bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float max_distance,
                           std::uint32_t mask, QueryTriggers triggers) {
  Vec3 unit;
  float length;
  if (!FiniteVec(origin) || !ValidDirection(direction, max_distance, unit, length)) return false;
  core_->SyncStructure();
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + unit * length);
  ClosestRay cb(QueryFilter{mask, triggers});
  physics_detail::SplitBroadphase::QueryScope scope(core_->broadphase, QueryMeetsSensors(*core_, mask, triggers));
  RayTest(core_->world, from, to, cb);
  if (!cb.collider) return false;
  // The direction has unit length, so the fraction scales directly to metres: 0.25 of a 40 m ray
  // is 10 m.
  const float distance = cb.m_closestHitFraction * length;
  hit = MakeHit(cb.collider, origin + unit * distance, ToVec3(cb.normal), distance);
  return true;
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float max_distance, std::uint32_t mask,
                           QueryTriggers triggers) {
  RaycastHit hit;
  return Raycast(origin, direction, hit, max_distance, mask, triggers);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float max_distance,
                                                 std::uint32_t mask, QueryTriggers triggers) {
  std::vector<RaycastHit> out;
  Vec3 unit;
  float length;
  if (!FiniteVec(origin) || !ValidDirection(direction, max_distance, unit, length)) return out;
  core_->SyncStructure();
  AllRays cb(QueryFilter{mask, triggers});
  physics_detail::SplitBroadphase::QueryScope scope(core_->broadphase, QueryMeetsSensors(*core_, mask, triggers));
  RayTest(core_->world, ToBt(origin), ToBt(origin + unit * length), cb);
  // A mesh reports every triangle the ray crosses; keep each volume's nearest.
  std::stable_sort(cb.hits.begin(), cb.hits.end(),
                   [](const AllRays::Hit& a, const AllRays::Hit& b) { return a.fraction < b.fraction; });
  // Hits are now nearest first, so the first one seen for a collider is its nearest and later ones
  // are skipped. Hits A at 0.3, B at 0.5 and A at 0.6 give A at 0.3 and B at 0.5.
  for (const AllRays::Hit& h : cb.hits) {
    if (std::any_of(out.begin(), out.end(), [&](const RaycastHit& r) { return r.collider == h.collider; })) continue;
    const float distance = h.fraction * length;
    out.push_back(MakeHit(h.collider, origin + unit * distance, ToVec3(h.normal), distance));
  }
  return out;
}

namespace {

// Shared by SphereCast and BoxCast. The shape is only borrowed for the call, so a local of the
// caller is enough.
bool Sweep(physics_detail::WorldCore& core, const btConvexShape& shape, const Vec3& origin, const Quat& orientation,
           const Vec3& direction, float max_distance, std::uint32_t mask, QueryTriggers triggers, RaycastHit& hit) {
  Vec3 unit;
  float length;
  if (!FiniteVec(origin) || !ValidDirection(direction, max_distance, unit, length)) return false;
  core.SyncStructure();
  // The caller's quaternion may not have unit length, and a scaled one would not be a pure
  // rotation. Both ends use the same rotation, so the shape slides without turning.
  const btQuaternion q = ToBt(glm::normalize(orientation));
  const btTransform from(q, ToBt(origin));
  const btTransform to(q, ToBt(origin + unit * length));
  ClosestSweep cb(QueryFilter{mask, triggers});
  physics_detail::SplitBroadphase::QueryScope scope(core.broadphase, QueryMeetsSensors(core, mask, triggers));
  core.world.convexSweepTest(&shape, from, to, cb);
  if (!cb.collider) return false;
  // The distance is how far the shape's centre travels, not how far away the contact point is. A
  // sphere of radius 0.5 cast at a wall 5 m off reports about 4.5.
  hit = MakeHit(cb.collider, ToVec3(cb.point), ToVec3(cb.normal), cb.m_closestHitFraction * length);
  return true;
}

}  // namespace

bool PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                              float max_distance, std::uint32_t mask, QueryTriggers triggers) {
  if (!(radius > 0.0f)) return false;
  btSphereShape sphere(radius);
  return Sweep(*core_, sphere, origin, kIdentity, direction, max_distance, mask, triggers, hit);
}

bool PhysicsWorld::BoxCast(const Vec3& centre, const Vec3& half_extents, const Vec3& direction, RaycastHit& hit,
                           const Quat& orientation, float max_distance, std::uint32_t mask, QueryTriggers triggers) {
  // Negative half extents count as their positive size, while a zero or NaN on any axis is refused
  // below.
  const Vec3 half = glm::abs(half_extents);
  if (!(half.x > 0.0f && half.y > 0.0f && half.z > 0.0f)) return false;
  btBoxShape box(ToBt(half));
  // The margin is held to a fifth of the thinnest half extent so that it stays small next to a
  // thin box. A smallest half of 0.1 gives 0.02, while 0.5 gives the full 0.04. The box's outer
  // size does not change.
  box.setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
  return Sweep(*core_, box, centre, orientation, direction, max_distance, mask, triggers, hit);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& centre, float radius, std::uint32_t mask,
                                                   QueryTriggers triggers) {
  if (!(radius > 0.0f) || !FiniteVec(centre)) return {};
  core_->SyncStructure();
  btSphereShape sphere(radius);
  // The probe is never added to the world; it only lends its shape and pose to the contact test.
  // The collector gets its address to tell it from the other object.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
  OverlapCollector cb(QueryFilter{mask, triggers}, &probe);
  physics_detail::SplitBroadphase::QueryScope scope(core_->broadphase, QueryMeetsSensors(*core_, mask, triggers));
  core_->world.contactTest(&probe, cb);
  // A member of a local is not moved by a plain return, so the move avoids copying the list.
  return std::move(cb.found);
}

}  // namespace mc
