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

bool ContactTracker::Listens(GameObject* object, std::uint64_t& version, std::uint32_t& components, bool& listens) {
  if (!object) return false;
  // The list changes length only with its version: at the same version its length (a line of its own) is
  // the one counted before.
  if (object->ComponentsVersion() == version) return listens;
  version = object->ComponentsVersion();
  const size_t count = object->Components().size();
  if (count != components) {
    components = static_cast<std::uint32_t>(count);
    listens = HasListener(object);
  }
  return listens;
}

void ContactTracker::Capture(Side& side, SideRefs& refs, Collider* collider, const Actor& actor) {
  side = Side{};
  refs = SideRefs{};
  side.raw = collider;
  side.collider_life = collider->Life().get();
  refs.collider = collider->RefTo(collider);
  refs.own = collider->Owner().GetRef();
  if (actor.body) {
    side.body_life = actor.body->Life().get();
    refs.body = actor.body->RefTo(actor.body);
    side.report_raw = &actor.body->Owner();
    refs.report = actor.body->Owner().GetRef();
  } else {
    side.report_raw = &collider->Owner();
    refs.report = refs.own;
  }
}

// Whether the manifold's live volume and body are the ones captured: then the captured volume, body and
// objects are alive now, and stay in memory for the rest of the step (the engine frees what was destroyed
// only between frames), so the step reads them directly instead of testing the handles.
bool ContactTracker::Matches(const Side& side, const Collider* collider, const Actor& actor) {
  if (collider->Life().get() != side.collider_life) return false;  // destroyed, or another at its address
  if (!actor.body) return side.body_life == nullptr;
  return actor.body->Life().get() == side.body_life;
}

ContactTracker::SideView ContactTracker::View(const Side& side, const SideRefs& refs, std::int64_t step) {
  SideView view;
  if (side.matched == step) {
    view.collider = side.raw->IsDestroyed() ? nullptr : side.raw;
    view.report = side.report_raw->IsDestroyed() ? nullptr : side.report_raw;
    GameObject* own = &side.raw->Owner();
    view.own = own->IsDestroyed() ? nullptr : own;
  } else {
    view.collider = refs.collider.Get();
    view.report = refs.report.Get();
    view.own = refs.own.Get();
  }
  return view;
}

ContactTracker::Pair* ContactTracker::Find(const Key& key, bool& inserted) {
  inserted = false;
  if (cursor_ < previous_.size()) {
    Pair* guess = previous_[cursor_];
    if (guess->key == key) {
      ++cursor_;
      return guess;
    }
  }
  auto [it, added] = pairs_.try_emplace(key, nullptr);
  inserted = added;
  if (added) {
    if (free_.empty()) {
      it->second = &records_.emplace_back();
    } else {
      it->second = free_.back();
      free_.pop_back();
    }
    return it->second;
  }
  Pair* pair = it->second;
  if (pair->seen == previous_step_) cursor_ = pair->listed + 1;
  return pair;
}

ContactTracker::Pair* ContactTracker::Touch(Collider* c0, const Actor& a0, Collider* c1, const Actor& a1,
                                            std::int64_t step, bool quiet) {
  const bool trigger = c0->IsTrigger() || c1->IsTrigger();
  const bool swap = c1 < c0;
  Key key{swap ? c1 : c0, swap ? c0 : c1, trigger};
  bool inserted = false;
  Pair& pair = *Find(key, inserted);
  // A record whose volume was destroyed may share its address with a new volume: start it afresh.
  // Sides keep Bullet's pair order (not address order), so callbacks run in the same order every run.
  // (Nothing is destroyed while the manifolds are read: a record found once in this step holds.)
  bool restart = inserted;
  if (!inserted && pair.seen != step) {
    const bool a_is_0 = pair.a.raw == c0;
    const bool a_ok = Matches(pair.a, a_is_0 ? c0 : c1, a_is_0 ? a0 : a1);
    const bool b_ok = Matches(pair.b, a_is_0 ? c1 : c0, a_is_0 ? a1 : a0);
    if (a_ok) pair.a.matched = step;
    if (b_ok) pair.b.matched = step;
    restart = (!a_ok && !pair.a_refs.collider) || (!b_ok && !pair.b_refs.collider);
  }
  if (restart) {
    pair.key = key;
    Capture(pair.a, pair.a_refs, c0, a0);
    Capture(pair.b, pair.b_refs, c1, a1);
    pair.a.matched = pair.b.matched = step;
    pair.entered = step;
  }
  if (pair.seen != step) {
    pair.seen = step;
    pair.quiet = quiet;
    if (pair.wants_points) pair.points.clear();  // only such a pair has any
    pair.wants_points =
        !trigger &&
        (Listens(View(pair.a, pair.a_refs, step).report, pair.a.report_version, pair.a.report_components,
                 pair.a.report_listens) ||
         Listens(View(pair.b, pair.b_refs, step).report, pair.b.report_version, pair.b.report_components,
                 pair.b.report_listens));
    pair.listed = static_cast<std::uint32_t>(current_.size());
    current_.push_back(&pair);
  } else {
    pair.quiet = pair.quiet && quiet;
  }
  return &pair;
}

void ContactTracker::Collect(btCollisionDispatcher& dispatcher, std::int64_t step) {
  previous_.swap(current_);
  current_.clear();
  cursor_ = 0;
  previous_step_ = step_;
  step_ = step;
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
  const SideRefs& self = side_a ? pair.a_refs : pair.b_refs;
  const SideRefs& other = side_a ? pair.b_refs : pair.a_refs;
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

void ContactTracker::SendSide(Engine& engine, Pair& pair, bool side_a, Phase phase, std::int64_t step) {
  Side& self = side_a ? pair.a : pair.b;
  const SideRefs& self_refs = side_a ? pair.a_refs : pair.b_refs;
  const SideView me = View(self, self_refs, step);
  Collider* other_collider = side_a ? View(pair.b, pair.b_refs, step).collider : View(pair.a, pair.a_refs, step).collider;
  if (!other_collider || !me.collider) return;
  if (pair.key.trigger) {
    auto call = [&](GameObject* object, std::uint64_t& version, std::uint32_t& components, bool& listens) {
      if (!Listens(object, version, components, listens)) return;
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
    GameObject* report = me.report;
    GameObject* own = me.own;
    call(report, self.report_version, self.report_components, self.report_listens);
    // A trigger on a body's child also tells its own object (where a sensor component usually sits).
    if (own != report && View(self, self_refs, step).collider)
      call(own, self.own_version, self.own_components, self.own_listens);
    return;
  }
  GameObject* report = me.report;
  if (!Listens(report, self.report_version, self.report_components, self.report_listens)) return;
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

void ContactTracker::Send(Engine& engine, Pair& pair, Phase phase, std::int64_t step) {
  SendSide(engine, pair, true, phase, step);
  SendSide(engine, pair, false, phase, step);
}

void ContactTracker::Deliver(Engine& engine, std::int64_t step) {
  // Exits first, so stepping from one ground volume onto the next ends on "touching".
  ended_.clear();
  for (Pair* pair : previous_) {
    if (pair->seen == step) continue;
    ended_.push_back(pair->key);
    Send(engine, *pair, Phase::Exit, step);
  }
  for (const Key& key : ended_) {
    auto it = pairs_.find(key);
    *it->second = Pair{};  // lets go of its handles now, as the table's erase did
    free_.push_back(it->second);
    pairs_.erase(it);
  }
  for (Pair* pair : current_) {
    if (pair->entered == step)
      Send(engine, *pair, Phase::Enter, step);
    else if (!pair->quiet)
      Send(engine, *pair, Phase::Stay, step);
  }
}

void ContactTracker::Clear() {
  pairs_.clear();
  free_.clear();
  records_.clear();
  current_.clear();
  previous_.clear();
  cursor_ = 0;
}

}  // namespace mc::physics_detail
