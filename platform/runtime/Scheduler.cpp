// Delayed calls (time-ordered heaps) and the sequence runner.
#include "platform/runtime/Scheduler.h"

#include <algorithm>

#include "platform/runtime/Engine.h"

namespace mc {

// Runs callbacks and coroutines for components from the engine's frame passes. Delayed calls sit
// in two heaps, one per clock, ordered by due time and then by sequence number, and RunCalls pops
// the due ones. Start resumes a coroutine until it awaits something, which calls back into Arm to
// record the wait; a later pass resumes it once that wait is over. Finish destroys the coroutine
// frame, and Sweep erases the record once no pass or resume is on the stack. The destructor
// destroys the frames that are still unfinished.
Scheduler::~Scheduler() {
  for (auto& run : runs_)
    if (!run->finished && run->top) run->top.destroy();
}

// ---- delayed calls ---------------------------------------------------------------------------

void Scheduler::Invoke(Component& owner, MethodKey key, std::function<void()> fn, double delay, double rate) {
  if (rate < 0.0) rate = 0.0;
  Call call;
  call.due = engine_.GetTime().GameTime() + std::max(0.0, delay);
  call.seq = next_seq_++;
  call.owner = &owner;
  call.life = owner.Life();
  call.has_owner = true;
  call.key = key;
  call.fn = std::move(fn);
  call.rate = rate;
  game_calls_.push_back(std::move(call));
  std::push_heap(game_calls_.begin(), game_calls_.end(), Later{});
}

void Scheduler::InvokeRealtime(std::function<void()> fn, double delay, std::weak_ptr<const int> owner_life) {
  Call call;
  call.due = engine_.GetTime().RealTime() + std::max(0.0, delay);
  call.seq = next_seq_++;
  // Read before the move below, which empties owner_life. A call without an owner is not dropped
  // for an expired life.
  call.has_owner = !owner_life.expired();
  call.life = std::move(owner_life);
  call.fn = std::move(fn);
  real_calls_.push_back(std::move(call));
  std::push_heap(real_calls_.begin(), real_calls_.end(), Later{});
}

// Matching entries are flagged, not erased, since removal from the middle would break the heap
// order; RunCalls drops them when they come due. Real-time calls are not touched.
void Scheduler::Cancel(const Component& owner, MethodKey key) {
  auto matches = [&](const Call& c) { return c.owner == &owner && (!key.IsSet() || c.key == key); };
  for (Call& c : game_calls_)
    if (matches(c)) c.cancelled = true;
  // A call that is running has already left the heap, so it is flagged here to prevent its next
  // repeat.
  if (executing_ && matches(*executing_)) executing_->cancelled = true;
}

bool Scheduler::IsInvoking(const Component& owner, MethodKey key) const {
  auto matches = [&](const Call& c) {
    return !c.cancelled && c.owner == &owner && !c.life.expired() && (!key.IsSet() || c.key == key);
  };
  return std::any_of(game_calls_.begin(), game_calls_.end(), matches) || (executing_ && matches(*executing_));
}

void Scheduler::RunCalls(std::vector<Call>& heap, double now) {
  // Calls made while the pass runs wait for the next frame, even with no delay.
  const std::uint64_t last_seq = next_seq_;
  std::vector<Call> repeats;
  // The front is the earliest call, so the pass ends at the first one that is not yet due or was
  // added after the pass began.
  while (!heap.empty() && heap.front().due <= now + Time::kEpsilon && heap.front().seq < last_seq) {
    std::pop_heap(heap.begin(), heap.end(), Later{});
    // Moved out before it runs, because the callback may push onto this same vector and reallocate
    // it.
    Call call = std::move(heap.back());
    heap.pop_back();
    if (call.cancelled || (call.has_owner && call.life.expired())) continue;
    executing_ = &call;
    if (call.owner) {
      engine_.SafeCall(*const_cast<Component*>(call.owner), "a delayed call", call.fn);
    } else {
      try {
        call.fn();
      } catch (const std::exception& e) {
        engine_.GetLog().Error(std::string("Exception in a real-time delayed call: ") + e.what());
      }
    }
    executing_ = nullptr;
    if (call.rate > 0.0 && !call.cancelled && !call.life.expired()) {
      // Counting from the old due time keeps repeats from drifting. Held in repeats, a call runs
      // once a pass: due at 1.0 with rate 0.5 and run at 2.2, it is next due at 1.5 and runs again
      // in the next pass.
      call.due += call.rate;
      call.seq = next_seq_++;
      repeats.push_back(std::move(call));
    }
  }
  for (Call& c : repeats) {
    heap.push_back(std::move(c));
    std::push_heap(heap.begin(), heap.end(), Later{});
  }
}

void Scheduler::RunDueCalls() {
  RunCalls(game_calls_, engine_.GetTime().GameTime());
  RunCalls(real_calls_, engine_.GetTime().RealTime());
}

// ---- sequences -------------------------------------------------------------------------------

SequenceHandle Scheduler::Start(Component& owner, Sequence sequence) {
  // Takes the frame from the Sequence parameter, whose destructor would otherwise destroy it.
  Sequence::Handle handle = sequence.Release();
  if (!handle) return {};
  if (owner.IsDestroyed() || !owner.Owner().ActiveInHierarchy()) {
    engine_.GetLog().Warning("A sequence cannot start on the inactive object " + owner.Owner().Name());
    handle.destroy();
    return {};
  }
  auto run = std::make_unique<SequenceRun>();
  run->id = next_run_id_++;
  run->owner = &owner;
  run->owner_life = owner.Life();
  run->engine = &engine_;
  run->top = handle;
  run->current = handle;
  handle.promise().run = run.get();
  // Stays valid if the body starts more sequences: runs_ may reallocate, but each run has its own
  // allocation.
  SequenceRun& ref = *run;
  runs_.push_back(std::move(run));
  // Runs at once up to its first wait.
  ref.last_resumed_frame = engine_.GetTime().FrameCount();
  Resume(ref);
  return SequenceHandle{ref.id};
}

// Called while the coroutine suspends inside Resume. It turns a relative wait into a clock value:
// Wait(1.5) at game time 12.0 gives until = 13.5.
void Scheduler::Arm(SequenceRun& run, WaitState state) {
  const Time& time = engine_.GetTime();
  state.frame = time.FrameCount();
  // Waiting for the end of the frame from inside the end-of-frame pass means the next frame's end.
  if (state.kind == WaitKind::EndOfFrame && in_end_pass_) state.frame += 1;
  if (state.kind == WaitKind::Seconds) state.until = time.GameTime() + state.amount;
  if (state.kind == WaitKind::Realtime) state.until = time.RealTime() + state.amount;
  run.wait = std::move(state);
}

void Scheduler::Resume(SequenceRun& run) {
  // Cleared before resuming, since the body may arm its next wait during resume().
  run.wait = WaitState{};
  run.running = true;
  ++iterating_;
  run.current.resume();
  --iterating_;
  run.running = false;
  if (run.finished) {  // stopped from inside itself
    // Finish leaves a running frame alone; now that it is suspended it can be destroyed, along
    // with nested sequences held in it.
    run.top.destroy();
    run.top = {};
    return;
  }
  if (run.top.done()) {
    if (run.top.promise().error) {
      try {
        std::rethrow_exception(run.top.promise().error);
      } catch (const std::exception& e) {
        engine_.GetLog().Error("Exception in a sequence of " + run.owner->Owner().Name() + ": " + e.what());
      } catch (...) {
        engine_.GetLog().Error("Exception in a sequence of " + run.owner->Owner().Name());
      }
    }
    Finish(run);
  }
}

void Scheduler::Finish(SequenceRun& run) {
  if (run.finished) return;
  run.finished = true;
  if (run.running) return;  // destroyed by Resume once the coroutine has suspended
  if (run.top) run.top.destroy();
  run.top = {};
}

bool Scheduler::Ready(const SequenceRun& run) const {
  const Time& time = engine_.GetTime();
  switch (run.wait.kind) {
    case WaitKind::Seconds: return time.GameTime() + Time::kEpsilon >= run.wait.until;
    case WaitKind::Realtime: return time.RealTime() + Time::kEpsilon >= run.wait.until;
    case WaitKind::NextFrame: return time.FrameCount() > run.wait.frame;
    case WaitKind::Until: return !run.wait.predicate || run.wait.predicate();
    // RunEndOfFrameSequences resumes these itself, without asking here.
    case WaitKind::EndOfFrame: return false;
    case WaitKind::None: return true;
  }
  return false;
}

void Scheduler::RunDueSequences() {
  const std::int64_t frame = engine_.GetTime().FrameCount();
  // Fixed before the loop, so sequences started during the pass are not visited. Raising
  // iterating_ stops Sweep from erasing runs and shifting the indexes.
  const size_t count = runs_.size();
  ++iterating_;
  for (size_t i = 0; i < count; ++i) {
    SequenceRun& run = *runs_[i];
    if (run.finished || run.running || run.last_resumed_frame == frame) continue;
    if (run.owner_life.expired()) {
      Finish(run);
      continue;
    }
    bool ready = false;
    engine_.SafeCall(*run.owner, "a sequence wait", [&] { ready = Ready(run); });
    if (!ready) continue;
    run.last_resumed_frame = frame;
    Resume(run);
  }
  --iterating_;
  Sweep();
}

void Scheduler::RunEndOfFrameSequences() {
  const std::int64_t frame = engine_.GetTime().FrameCount();
  in_end_pass_ = true;
  ++iterating_;
  // The size is reread, so sequences started during this pass are visited too; if they await the
  // end of the frame, Arm has set the next frame and they are skipped.
  for (size_t i = 0; i < runs_.size(); ++i) {
    SequenceRun& run = *runs_[i];
    if (run.finished || run.running || run.wait.kind != WaitKind::EndOfFrame || run.wait.frame > frame) continue;
    if (run.owner_life.expired()) {
      Finish(run);
      continue;
    }
    Resume(run);
  }
  --iterating_;
  in_end_pass_ = false;
  Sweep();
}

void Scheduler::Stop(SequenceHandle handle) {
  for (auto& run : runs_)
    if (run->id == handle.id) Finish(*run);
  Sweep();
}

bool Scheduler::IsRunning(SequenceHandle handle) const {
  for (auto& run : runs_)
    if (run->id == handle.id) return !run->finished;
  return false;
}

void Scheduler::StopAll(const Component& owner) {
  for (auto& run : runs_)
    if (run->owner == &owner) Finish(*run);
  Sweep();
}

void Scheduler::StopAllOn(const GameObject& object) {
  // The life token is checked first, because owner dangles once the component is destroyed.
  for (auto& run : runs_)
    if (!run->finished && !run->owner_life.expired() && &run->owner->Owner() == &object) Finish(*run);
  Sweep();
}

std::size_t Scheduler::PendingCalls() const {
  auto live = [](const Call& c) { return !c.cancelled && !(c.has_owner && c.life.expired()); };
  return static_cast<size_t>(std::count_if(game_calls_.begin(), game_calls_.end(), live) +
                             std::count_if(real_calls_.begin(), real_calls_.end(), live));
}

std::size_t Scheduler::RunningSequences() const {
  return static_cast<size_t>(std::count_if(runs_.begin(), runs_.end(), [](auto& r) { return !r->finished; }));
}

void Scheduler::Sweep() {
  // An outer pass or Resume may still hold a reference to a run, so erasing waits until the count
  // is back to 0.
  if (iterating_ > 0) return;
  std::erase_if(runs_, [](const std::unique_ptr<SequenceRun>& r) { return r->finished && !r->running; });
}

}  // namespace mc
