// Completions posted by worker threads, run on the main thread when the engine drains the queue once a frame.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace mc {

class MainThreadQueue {
 public:
  // Any thread.
  void Post(std::function<void()> task);
  // Main thread only; runs what was posted before the call, in order. Returns how many ran.
  int Drain();
  bool Empty() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> tasks_;
};

}  // namespace mc
