// The order of a frame.
#include "app/FrameLoop.h"

#include "app/ScriptPlayer.h"
#include "app/Trace.h"
#include "platform/runtime/Engine.h"

namespace mc {

FrameLoop::FrameLoop(Engine& engine, float fixed_dt, ScriptPlayer* player, Trace* trace,
                     std::vector<ScreenshotRequest> screenshots)
    : engine_(engine), fixed_dt_(fixed_dt), player_(player), trace_(trace), screenshots_(std::move(screenshots)) {}

bool FrameLoop::Step(float dt) {
  // Commands go in before the frame whose end time reaches theirs, so that frame sees their input edges.
  run_time_ += dt;
  if (player_) player_->ApplyDue(run_time_);
  engine_.Tick(dt);
  ++frames_;
  if (trace_) trace_->AfterFrame();
  for (const ScreenshotRequest& shot : screenshots_)
    if (shot.frame == frames_) engine_.Screenshot(shot.path);
  return !(player_ && player_->QuitRequested());
}

std::vector<ScreenshotRequest> FrameLoop::PendingScreenshots() const {
  std::vector<ScreenshotRequest> out;
  for (const ScreenshotRequest& shot : screenshots_)
    if (shot.frame > frames_) out.push_back(shot);
  return out;
}

}  // namespace mc
