// Component: behaviour attached to a scene object, with the lifecycle and per-frame hooks the engine calls.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/runtime/MethodKey.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Sequence.h"

namespace mc {

class Collider;
struct Collision;
class Engine;
class GameObject;
class Log;
class Random;
class Time;
class Transform;

// Starts a cache line: the fields every per-frame pass checks (the flags, the unused hooks, the owner)
// and the vtable pointer then sit in one line rather than straddle two.
class alignas(64) Component {
 public:
  Component();
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject& Owner() const { return *owner_; }
  Transform& GetTransform() const;
  Engine& GetEngine() const;
  const Time& GetTime() const;
  Log& GetLog() const;
  Random& GetRandom() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  bool IsDestroyed() const { return !life_; }
  const LifeToken& Life() const { return life_; }
  template <class Self>
  Ref<Self> RefTo(Self* self) const { return Ref<Self>(self, life_); }

  template <class T>
  T* GetComponent() const;

  // Delayed calls of one of this component's methods, in game time.
  template <class C>
  void Invoke(void (C::*method)(), float delay) {
    ScheduleCall(MethodKey::Of(method), BindSelf<C>(method), delay, 0.0f);
  }
  template <class C>
  void InvokeRepeating(void (C::*method)(), float delay, float rate);
  template <class C>
  void CancelInvoke(void (C::*method)()) { CancelCalls(MethodKey::Of(method)); }
  void CancelInvoke() { CancelCalls(MethodKey{}); }
  template <class C>
  bool IsInvoking(void (C::*method)()) const { return HasCall(MethodKey::Of(method)); }

  // Timed sequences, stopped when this object is deactivated or destroyed.
  SequenceHandle StartSequence(Sequence sequence);
  void StopSequence(SequenceHandle& handle);
  void StopAllSequences();

  // Lifecycle hooks.
  virtual void OnCreate() {}     // at the object's first activation
  virtual void OnEnable() {}
  virtual void OnStart() {}      // once, before the first frame update
  virtual void OnDisable() {}
  virtual void OnDestroy() {}    // last; only after OnCreate ran

  // Per-frame hooks. The base versions mark themselves unused so the engine skips them from then on.
  virtual void OnPhysicsStep() { unused_hooks_ |= kHookPhysicsStep; }
  virtual void OnUpdate() { unused_hooks_ |= kHookUpdate; }
  virtual void OnLateUpdate() { unused_hooks_ |= kHookLateUpdate; }
  virtual void OnRootMotion() { unused_hooks_ |= kHookRootMotion; }
  virtual void OnIK(int /*layer*/) { unused_hooks_ |= kHookIK; }

  // Contacts reach components of active objects whether or not they are enabled.
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionStay(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}

  enum Hook : std::uint32_t {
    kHookPhysicsStep = 1u << 0,
    kHookUpdate = 1u << 1,
    kHookLateUpdate = 1u << 2,
    kHookRootMotion = 1u << 3,
    kHookIK = 1u << 4,
  };
  bool UsesHook(Hook hook) const { return (unused_hooks_ & hook) == 0; }
  // A per-frame hook (physics step, update, late update) that has nothing to do until something gives it
  // work can leave the engine's pass, and whatever gives it work puts it back. Visiting an idle hook costs a
  // cache miss per component per frame in a crowd; the pass keeps creation order among the hooks that run,
  // so a hook put back mid-pass is still called this pass if it comes later. Kept over disable and enable.
  void PauseHook(Hook hook);
  void ResumeHook(Hook hook);
  bool HookPaused(Hook hook) const { return (paused_hooks_ & hook) != 0; }

 private:
  friend class Engine;
  friend class GameObject;

  template <class C>
  std::function<void()> BindSelf(void (C::*method)()) {
    C* self = static_cast<C*>(this);
    return [self, method] { (self->*method)(); };
  }
  void ScheduleCall(MethodKey key, std::function<void()> fn, float delay, float rate);
  void CancelCalls(MethodKey key);
  bool HasCall(MethodKey key) const;

  GameObject* owner_ = nullptr;
  LifeToken life_;
  std::uint32_t unused_hooks_ = 0;
  std::size_t engine_slot_ = 0;
  std::uint64_t order_ = 0;        // creation order, the order of every per-frame pass
  std::uint8_t hook_lists_in_ = 0;  // bit per engine hook list this component is on
  std::uint8_t paused_hooks_ = 0;   // Hook bits of the per-frame hooks taken out of their passes
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool start_pending_ = false;
  bool enable_sent_ = false;  // OnEnable delivered without a matching OnDisable
};

template <class C>
void Component::InvokeRepeating(void (C::*method)(), float delay, float rate) {
  ScheduleCall(MethodKey::Of(method), BindSelf<C>(method), delay, rate);
}

// A weak handle to any component (for wiring references between components).
template <class T>
Ref<T> RefOf(T& component) {
  return component.RefTo(&component);
}

// One component waiting, its update hook paused, for something another component reports (an arrival, a
// health write): the reporter wakes it once and forgets it.
class UpdateWaiter {
 public:
  void Set(Component& waiter) { waiter_ = RefOf(waiter); }
  void Wake() {
    if (Component* waiter = waiter_.Get()) {
      waiter_.Reset();
      waiter->ResumeHook(Component::kHookUpdate);
    }
  }

 private:
  Ref<Component> waiter_;
};

}  // namespace mc

// Component::GetComponent needs the object; GameObject.h defines it.
#include "platform/runtime/GameObject.h"
