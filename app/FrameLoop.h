// One frame as a run steps it: due script commands, the tick, the trace's check, screenshots.
#pragma once

#include <cstdint>
#include <vector>

#include "app/Options.h"

namespace mc {

class Engine;
class ScriptPlayer;
class Trace;

class FrameLoop {
 public:
  // The player and trace may be null; both must outlive the loop.
  FrameLoop(Engine& engine, float fixed_dt, ScriptPlayer* player, Trace* trace,
            std::vector<ScreenshotRequest> screenshots = {});

  // Runs one frame; false once the script has quit (that frame still ran in full).
  bool Step() { return Step(fixed_dt_); }
  // The same with the frame's own duration (windowed runs on the real clock).
  bool Step(float dt);
  std::int64_t FramesRun() const { return frames_; }
  // Run time after the frames so far: the sum of the steps, as the engine's clock adds them.
  double RunTime() const { return run_time_; }
  // Screenshots asked for frames that have not run; reported when the run ends.
  std::vector<ScreenshotRequest> PendingScreenshots() const;

 private:
  Engine& engine_;
  float fixed_dt_;
  ScriptPlayer* player_;
  Trace* trace_;
  std::vector<ScreenshotRequest> screenshots_;
  std::int64_t frames_ = 0;
  double run_time_ = 0.0;
};

}  // namespace mc
