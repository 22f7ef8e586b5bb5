// Timed sequences: C++20 coroutines owned by a component. A sequence co_awaits Wait, WaitRealtime,
// NextFrame, EndOfFrame, WaitUntil or another Sequence (which then runs to its end as one step).
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace mc {

struct SequenceRun;

enum class WaitKind { None, Seconds, Realtime, NextFrame, EndOfFrame, Until };

struct WaitState {
  WaitKind kind = WaitKind::None;
  double amount = 0.0;  // seconds, as given to the awaitable
  double until = 0.0;   // clock value at which the wait is over
  std::int64_t frame = 0;
  std::function<bool()> predicate;
};

class [[nodiscard]] Sequence {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle done) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    SequenceRun* run = nullptr;
    Handle continuation;  // the sequence that awaits this one, if nested
    std::exception_ptr error;

    Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };

  Sequence() = default;
  explicit Sequence(Handle handle) : handle_(handle) {}
  Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Sequence& operator=(Sequence&& other) noexcept;
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence();

  bool Valid() const { return static_cast<bool>(handle_); }
  Handle Release() { return std::exchange(handle_, {}); }

  // co_await of a nested sequence.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent);
  void await_resume();

 private:
  Handle handle_;
};

struct WaitAwaiter {
  WaitState state;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle handle);
  void await_resume() const noexcept {}
};

WaitAwaiter Wait(float seconds);          // game time: stops while the time scale is 0
WaitAwaiter WaitRealtime(float seconds);  // real time
WaitAwaiter NextFrame();                  // the next frame's sequence pass
WaitAwaiter EndOfFrame();                 // the end of this frame
WaitAwaiter WaitUntil(std::function<bool()> predicate);

// Identifies a started sequence, so its starter can stop it.
struct SequenceHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

}  // namespace mc
