// The --trace output: JSON lines of log lines, analytics events, scene loads and a state summary.
#pragma once

#include <cstdint>
#include <mutex>
#include <ostream>
#include <set>
#include <string>

#include "platform/runtime/Event.h"

namespace mc {

class Engine;

// The state every run reports: "timescale" and "scene" (the active scene's build index).
void RegisterRunState(Engine& engine);

// Every line carries "type", "t" (run time, seconds) and "frame". Log lines may come from any thread.
class Trace {
 public:
  // Attaches to the engine's log and events; out must outlive the trace, the trace must not outlive engine.
  Trace(Engine& engine, std::ostream& out);
  ~Trace();
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  // Call after every frame: writes a state line when a value changed or a second of run time passed.
  void AfterFrame();

  static constexpr double kStateInterval = 1.0;

 private:
  void WriteLine(const std::string& line);

  Engine& engine_;
  std::ostream& out_;
  std::mutex mutex_;
  int log_sink_ = 0;
  EventHandle analytics_handle_ = 0;
  EventHandle scene_handle_ = 0;
  std::string last_state_;  // the values of the last state line, as JSON, to spot changes
  double last_state_time_ = 0.0;
  bool wrote_state_ = false;
  std::set<std::string> reported_clashes_;
};

}  // namespace mc
