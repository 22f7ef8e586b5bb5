// Component lifecycle helpers, delayed calls and sequences.
#include "platform/runtime/Component.h"

#include "platform/runtime/Engine.h"

namespace mc {

// Connects a component to its owner's engine: enable and pause changes update the engine's hook
// lists, while delayed calls and sequences go to its scheduler. The accessors need owner_ to be
// set; the pause and cancel methods check for it first.
Component::Component() = default;
Component::~Component() = default;

Transform& Component::GetTransform() const { return owner_->GetTransform(); }
Engine& Component::GetEngine() const { return owner_->GetEngine(); }
const Time& Component::GetTime() const { return GetEngine().GetTime(); }
Log& Component::GetLog() const { return GetEngine().GetLog(); }
Random& Component::GetRandom() const { return GetEngine().GetRandom(); }

bool Component::IsActiveAndEnabled() const {
  return life_ && enabled_ && owner_ && owner_->ActiveInHierarchy();
}

void Component::PauseHook(Hook hook) {
  // Root motion and IK are masked out, so for them bits is 0 and the call returns at once. Without
  // an owner the pause is just recorded, and Engine::JoinHookLists honours it later.
  const std::uint8_t bits = static_cast<std::uint8_t>(hook & (kHookPhysicsStep | kHookUpdate | kHookLateUpdate));
  if ((paused_hooks_ & bits) == bits) return;
  paused_hooks_ |= bits;
  if (owner_) GetEngine().HookPauseChanged(*this);
}

void Component::ResumeHook(Hook hook) {
  const std::uint8_t bits = static_cast<std::uint8_t>(hook & (kHookPhysicsStep | kHookUpdate | kHookLateUpdate));
  if ((paused_hooks_ & bits) == 0) return;
  paused_hooks_ &= static_cast<std::uint8_t>(~bits);
  if (owner_) GetEngine().HookPauseChanged(*this);
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled || IsDestroyed()) return;
  enabled_ = enabled;
  // On an inactive object only the flag changes; Engine::Activate reads it when the object comes
  // on.
  if (!owner_->ActiveInHierarchy()) return;
  if (enabled)
    GetEngine().EnableComponent(*this);
  else
    GetEngine().DisableComponent(*this);
}

void Component::ScheduleCall(MethodKey key, std::function<void()> fn, float delay, float rate) {
  // Destruction cancels a component's calls, so none may be queued after it.
  if (IsDestroyed()) return;
  GetEngine().GetScheduler().Invoke(*this, key, std::move(fn), delay, rate);
}

void Component::CancelCalls(MethodKey key) {
  if (owner_) GetEngine().GetScheduler().Cancel(*this, key);
}

bool Component::HasCall(MethodKey key) const {
  return owner_ && GetEngine().GetScheduler().IsInvoking(*this, key);
}

SequenceHandle Component::StartSequence(Sequence sequence) {
  return GetEngine().GetScheduler().Start(*this, std::move(sequence));
}

void Component::StopSequence(SequenceHandle& handle) {
  if (handle) GetEngine().GetScheduler().Stop(handle);
  // Clearing the caller's handle makes a second stop do nothing.
  handle = SequenceHandle{};
}

void Component::StopAllSequences() { GetEngine().GetScheduler().StopAll(*this); }

}  // namespace mc
