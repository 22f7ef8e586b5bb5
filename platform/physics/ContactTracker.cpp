// Contact bookkeeping between steps and the delivery of trigger and collision callbacks.
#include "platform/physics/ContactTracker.h"

#include <algorithm>
#include <typeinfo>

#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/runtime/Engine.h"

namespace mc::physics_detail {
namespace {

// Bodies and volumes do not listen to contacts; an object holding nothing else needs no callbacks
// (most of a settling pile), which saves building its collision records.
bool HasListener(const GameObject* object) {
  if (!object) return false;
  for (const auto& c : object->Components()) {
    const Component* p = c.get();
    if (p->IsDestroyed() || typeid(*p) == typeid(RigidBody) || dynamic_cast<const Collider*>(p)) continue;
    return true;
  }
  return false;
}

}  // namespace

bool ContactTracker::Listens(GameObject* object, size_t& components, bool& listens) {
  if (!object) return false;
  const size_t count = object->Components().size();
  if (count != components) {
    components = count;
    listens = HasListener(object);
  }
  return listens;
}

void ContactTracker::Capture(Side& side, Collider* collider, const Actor& actor) {
  side = Side{};
  side.raw = collider;
  side.collider = collider->RefTo(collider);
  side.own = collider->Owner().GetRef();
  if (actor.body) {
    side.body = actor.body->RefTo(actor.body);
    side.report = actor.body->Owner().GetRef();
  } else {
    side.report = side.own;
  }
}

ContactTracker::Pair* ContactTracker::Touch(Collider* c0, const Actor& a0, Collider* c1, const Actor& a1,
                                            std::int64_t step, bool quiet) {
  const bool trigger = c0->IsTrigger() || c1->IsTrigger();
  const bool swap = c1 < c0;
  Key key{swap ? c1 : c0, swap ? c0 : c1, trigger};
  auto [it, inserted] = pairs_.try_emplace(key);
  Pair& pair = it->second;
  // A record whose volume was destroyed may share its address with a new volume: start it afresh.
  // Sides keep Bullet's pair order (not address order), so callbacks run in the same order every run.
  if (inserted || !pair.a.collider || !pair.b.collider) {
    pair.key = key;
    Capture(pair.a, c0, a0);
    Capture(pair.b, c1, a1);
    pair.entered = step;
  }
  if (pair.seen != step) {
    pair.seen = step;
    pair.quiet = quiet;
    pair.points.clear();
    pair.wants_points = !trigger && (Listens(pair.a.report.Get(), pair.a.report_components, pair.a.report_listens) ||
                                     Listens(pair.b.report.Get(), pair.b.report_components, pair.b.report_listens));
    current_.push_back(&pair);
  } else {
    pair.quiet = pair.quiet && quiet;
  }
  return &pair;
}

void ContactTracker::Collect(btCollisionDispatcher& dispatcher, std::int64_t step) {
  previous_.swap(current_);
  current_.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int count = m->getNumContacts();
    if (count == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    const Actor* a0 = ActorOf(o0);
    const Actor* a1 = ActorOf(o1);
    if (!a0 || !a1) continue;
    const bool quiet = !o0->isActive() && !o1->isActive();
    Pair* pair = nullptr;
    Collider* last0 = nullptr;
    Collider* last1 = nullptr;
    for (int j = 0; j < count; ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      // A point still apart but already pushed on was hit in this step (the solver stopped the approach).
      if (p.getDistance() > kTouchDistance && !(p.getAppliedImpulse() > 0.0f)) continue;
      Collider* c0 = a0->ColliderAt(p.m_index0);
      Collider* c1 = a1->ColliderAt(p.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      if (c0 != last0 || c1 != last1) {
        pair = Touch(c0, *a0, c1, *a1, step, quiet);
        last0 = c0;
        last1 = c1;
      }
      if (!pair->wants_points) continue;
      // Bullet's normal points from body 1 towards body 0.
      const bool c0_is_a = pair->a.raw == c0;
      const Vec3 normal = ToVec3(p.m_normalWorldOnB);
      pair->points.push_back(RawPoint{ToVec3((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f),
                                      c0_is_a ? normal : -normal, p.getDistance(), p.getAppliedImpulse()});
    }
  }
}

void ContactTracker::BuildCollision(const Pair& pair, bool side_a, Phase phase) {
  const Side& self = side_a ? pair.a : pair.b;
  const Side& other = side_a ? pair.b : pair.a;
  Collision& c = scratch_;
  c.collider = other.collider.Get();
  c.rigidbody = other.body.Get();
  c.game_object = other.report.Get();
  c.contacts.clear();
  c.impulse = Vec3(0.0f);
  const Vec3 self_velocity = self.body ? self.body->State().pre_step_velocity : Vec3(0.0f);
  const Vec3 other_velocity = other.body ? other.body->State().pre_step_velocity : Vec3(0.0f);
  c.relative_velocity = other_velocity - self_velocity;
  if (phase == Phase::Exit) return;
  for (const RawPoint& p : pair.points) {
    const Vec3 normal = side_a ? p.normal_on_a : -p.normal_on_a;
    c.contacts.push_back(ContactPoint{p.point, normal, p.separation, self.collider.Get(), c.collider});
    c.impulse += normal * p.impulse;
  }
}

void ContactTracker::SendSide(Engine& engine, Pair& pair, bool side_a, Phase phase) {
  Side& self = side_a ? pair.a : pair.b;
  const Side& other = side_a ? pair.b : pair.a;
  Collider* other_collider = other.collider.Get();
  if (!other_collider || !self.collider) return;
  if (pair.key.trigger) {
    auto call = [&](GameObject* object, size_t& components, bool& listens) {
      if (!Listens(object, components, listens)) return;
      switch (phase) {
        case Phase::Enter:
          engine.SendToComponents(*object, "OnTriggerEnter", [&](Component& c) { c.OnTriggerEnter(*other_collider); });
          break;
        case Phase::Stay:
          engine.SendToComponents(*object, "OnTriggerStay", [&](Component& c) { c.OnTriggerStay(*other_collider); });
          break;
        case Phase::Exit:
          engine.SendToComponents(*object, "OnTriggerExit", [&](Component& c) { c.OnTriggerExit(*other_collider); });
          break;
      }
    };
    GameObject* report = self.report.Get();
    GameObject* own = self.own.Get();
    call(report, self.report_components, self.report_listens);
    // A trigger on a body's child also tells its own object (where a sensor component usually sits).
    if (own != report && self.collider) call(own, self.own_components, self.own_listens);
    return;
  }
  GameObject* report = self.report.Get();
  if (!Listens(report, self.report_components, self.report_listens)) return;
  BuildCollision(pair, side_a, phase);
  switch (phase) {
    case Phase::Enter:
      engine.SendToComponents(*report, "OnCollisionEnter", [&](Component& c) { c.OnCollisionEnter(scratch_); });
      break;
    case Phase::Stay:
      engine.SendToComponents(*report, "OnCollisionStay", [&](Component& c) { c.OnCollisionStay(scratch_); });
      break;
    case Phase::Exit:
      engine.SendToComponents(*report, "OnCollisionExit", [&](Component& c) { c.OnCollisionExit(scratch_); });
      break;
  }
}

void ContactTracker::Send(Engine& engine, Pair& pair, Phase phase) {
  SendSide(engine, pair, true, phase);
  SendSide(engine, pair, false, phase);
}

void ContactTracker::Deliver(Engine& engine, std::int64_t step) {
  // Exits first, so stepping from one ground volume onto the next ends on "touching".
  ended_.clear();
  for (Pair* pair : previous_) {
    if (pair->seen == step) continue;
    ended_.push_back(pair->key);
    Send(engine, *pair, Phase::Exit);
  }
  for (const Key& key : ended_) pairs_.erase(key);
  for (Pair* pair : current_) {
    if (pair->entered == step)
      Send(engine, *pair, Phase::Enter);
    else if (!pair->quiet)
      Send(engine, *pair, Phase::Stay);
  }
}

void ContactTracker::Clear() {
  pairs_.clear();
  current_.clear();
  previous_.clear();
}

}  // namespace mc::physics_detail
