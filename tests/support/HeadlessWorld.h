// Headless world for tests: an engine with null video and audio, a fixed clock and captured log lines.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/runtime/Engine.h"

namespace mc::test {

class HeadlessWorld {
 public:
  explicit HeadlessWorld(float fixed_dt = 1.0f / 60.0f, std::uint32_t seed = 1)
      : engine(EngineOptions{seed, true}), log(engine.GetLog()), dt(fixed_dt) {}

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Tick(dt);
  }
  // Steps until game time has advanced by at least the given seconds.
  void StepSeconds(double seconds) {
    double end = engine.GetTime().UnscaledTime() + seconds - 1e-9;
    while (engine.GetTime().UnscaledTime() < end) engine.Tick(dt);
  }

  GameObject& Create(std::string name = "object") { return engine.CreateObject(std::move(name)); }

  Engine engine;
  LogCapture log;
  float dt;
};

// A journal that components write their hook calls into, for order checks.
struct Journal {
  std::vector<std::string> lines;
  void Add(std::string line) { lines.push_back(std::move(line)); }
  bool Has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
  int Count(const std::string& line) const {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }
  int IndexOf(const std::string& line) const {
    auto it = std::find(lines.begin(), lines.end(), line);
    return it == lines.end() ? -1 : static_cast<int>(it - lines.begin());
  }
};

}  // namespace mc::test
