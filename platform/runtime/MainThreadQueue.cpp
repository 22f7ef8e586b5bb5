// Main-thread completion queue.
#include "platform/runtime/MainThreadQueue.h"

namespace mc {

// Worker threads append tasks under the mutex, and the main thread takes the whole batch at once
// and runs it.
void MainThreadQueue::Post(std::function<void()> task) {
  std::lock_guard lock(mutex_);
  tasks_.push_back(std::move(task));
}

int MainThreadQueue::Drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    // Tasks run unlocked, so one may call Post; its task waits for the next Drain.
    batch.swap(tasks_);
  }
  for (auto& task : batch) task();
  return static_cast<int>(batch.size());
}

bool MainThreadQueue::Empty() const {
  std::lock_guard lock(mutex_);
  return tasks_.empty();
}

}  // namespace mc
