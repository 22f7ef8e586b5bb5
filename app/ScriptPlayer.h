// Plays a parsed script into an engine: input edges, clicks, debug commands, screenshots and quit.
#pragma once

#include <cstddef>
#include <vector>

#include "app/Script.h"

namespace mc {

class Engine;

class ScriptPlayer {
 public:
  ScriptPlayer(Engine& engine, std::vector<ScriptCommand> commands);

  // Call before each frame with the run time that frame will reach: applies, in order, every command
  // due by then. Input set here is seen by that frame. Stops at quit.
  void ApplyDue(double frame_end_time);

  bool QuitRequested() const { return quit_; }
  bool HasQuit() const;  // the script holds a quit at all, so an unbounded run will end
  bool Done() const { return next_ == commands_.size(); }

 private:
  void Apply(const ScriptCommand& command);
  void Click(const ScriptCommand& command);

  Engine& engine_;
  std::vector<ScriptCommand> commands_;
  std::size_t next_ = 0;
  bool quit_ = false;
};

}  // namespace mc
