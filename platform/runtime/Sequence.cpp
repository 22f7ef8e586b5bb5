// Coroutine plumbing of timed sequences.
#include "platform/runtime/Sequence.h"

#include "platform/runtime/Engine.h"

namespace mc {

// Links coroutine frames into a chain: awaiting a Sequence starts the child and remembers the
// parent, and the child's final suspend hands control back. The run's current handle follows the
// innermost frame, so the scheduler resumes the right one. The wait functions only describe a
// wait; it is armed when the coroutine suspends on it.
Sequence& Sequence::operator=(Sequence&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Sequence::~Sequence() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle done) noexcept {
  promise_type& p = done.promise();
  if (p.continuation) {
    if (p.run) p.run->current = p.continuation;
    return p.continuation;
  }
  // A top-level sequence has no parent, so control returns to the scheduler's resume() call.
  return std::noop_coroutine();
}

std::coroutine_handle<> Sequence::await_suspend(Handle parent) {
  promise_type& child = handle_.promise();
  child.run = parent.promise().run;
  child.continuation = parent;
  if (child.run) child.run->current = handle_;
  return handle_;
}

void Sequence::await_resume() {
  // An exception stored by the child is rethrown inside the parent, which may catch it.
  if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
}

void WaitAwaiter::await_suspend(Sequence::Handle handle) {
  SequenceRun* run = handle.promise().run;
  if (run && run->engine) run->engine->GetScheduler().Arm(*run, std::move(state));
}

WaitAwaiter Wait(float seconds) { return {WaitState{WaitKind::Seconds, seconds, 0.0, 0, {}}}; }
WaitAwaiter WaitRealtime(float seconds) { return {WaitState{WaitKind::Realtime, seconds, 0.0, 0, {}}}; }
WaitAwaiter NextFrame() { return {WaitState{WaitKind::NextFrame, 0.0, 0.0, 0, {}}}; }
WaitAwaiter EndOfFrame() { return {WaitState{WaitKind::EndOfFrame, 0.0, 0.0, 0, {}}}; }
WaitAwaiter WaitUntil(std::function<bool()> predicate) {
  return {WaitState{WaitKind::Until, 0.0, 0.0, 0, std::move(predicate)}};
}

}  // namespace mc
