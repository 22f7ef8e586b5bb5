// Input scripts: "TIME COMMAND ARGS..." lines of timed input and debug commands, for tests and replays.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mc {

struct ScriptCommand {
  enum class Kind { Press, Release, Axis, Key, Click, Cmd, Screenshot, Quit };

  double time = 0.0;  // run time in seconds
  Kind kind = Kind::Quit;
  std::string name;               // button, axis, key, object, command name or screenshot file
  std::vector<std::string> args;  // cmd only
  float value = 0.0f;             // axis only
  bool down = false;              // key only
  int line = 0;
};

struct ScriptError {
  int line = 0;
  std::string reason;
};

struct ScriptParseResult {
  std::vector<ScriptCommand> commands;  // stably sorted by time
  std::optional<ScriptError> error;     // the first bad line; no commands then
};

// A token starting with '#' begins a comment, so "cmd tag a#b" keeps its argument.
ScriptParseResult ParseScript(std::string_view text);

// Reads and parses a file; on failure the error reads "FILE:LINE: reason" (or "FILE: reason").
std::optional<std::vector<ScriptCommand>> LoadScriptFile(const std::string& path, std::string& error);

}  // namespace mc
