// The engine's delayed calls and timed sequences, both owned by components.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/runtime/MethodKey.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Sequence.h"

namespace mc {

class Component;
class Engine;
class GameObject;

struct SequenceRun {
  std::uint64_t id = 0;
  Component* owner = nullptr;
  std::weak_ptr<const int> owner_life;
  Engine* engine = nullptr;
  Sequence::Handle top;
  Sequence::Handle current;  // innermost running sequence
  WaitState wait;
  std::int64_t last_resumed_frame = -1;
  bool running = false;
  bool finished = false;  // ended or stopped; the frame is destroyed
};

class Scheduler {
 public:
  explicit Scheduler(Engine& engine) : engine_(engine) {}
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Delayed calls in game time. rate > 0 repeats.
  void Invoke(Component& owner, MethodKey key, std::function<void()> fn, double delay, double rate);
  void Cancel(const Component& owner, MethodKey key);  // an unset key cancels all of the owner's calls
  bool IsInvoking(const Component& owner, MethodKey key) const;
  // Real-time delayed call that ignores the time scale; a call with an owner is dropped when it is destroyed.
  void InvokeRealtime(std::function<void()> fn, double delay, std::weak_ptr<const int> owner_life = {});

  SequenceHandle Start(Component& owner, Sequence sequence);
  void Stop(SequenceHandle handle);
  bool IsRunning(SequenceHandle handle) const;
  void StopAll(const Component& owner);
  void StopAllOn(const GameObject& object);

  // Frame passes.
  void RunDueCalls();
  void RunDueSequences();
  void RunEndOfFrameSequences();

  std::size_t PendingCalls() const;
  std::size_t RunningSequences() const;

  // Used by the awaitables.
  void Arm(SequenceRun& run, WaitState state);

 private:
  struct Call {
    double due = 0.0;
    std::uint64_t seq = 0;
    const Component* owner = nullptr;
    std::weak_ptr<const int> life;
    bool has_owner = false;
    MethodKey key;
    std::function<void()> fn;
    double rate = 0.0;
    bool cancelled = false;
  };
  struct Later {
    bool operator()(const Call& a, const Call& b) const { return a.due != b.due ? a.due > b.due : a.seq > b.seq; }
  };

  void RunCalls(std::vector<Call>& heap, double now);
  void Resume(SequenceRun& run);
  void Finish(SequenceRun& run);
  void Sweep();
  bool Ready(const SequenceRun& run) const;

  Engine& engine_;
  std::vector<Call> game_calls_;
  std::vector<Call> real_calls_;
  Call* executing_ = nullptr;
  std::uint64_t next_seq_ = 1;
  std::vector<std::unique_ptr<SequenceRun>> runs_;
  std::uint64_t next_run_id_ = 1;
  int iterating_ = 0;
  bool in_end_pass_ = false;
};

}  // namespace mc
