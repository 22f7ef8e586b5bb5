// Steps a headless world until a condition holds, for completions that arrive from worker threads.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "tests/support/HeadlessWorld.h"

namespace mc::test {

// Sleeps a little between frames so workers can finish; gives up after five seconds of wall time, which only
// a broken build reaches. Returns whether the condition held.
inline bool StepUntil(HeadlessWorld& world, const std::function<bool()>& condition) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    world.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace mc::test
