// Input scripts: "TIME COMMAND ARGS..." lines of timed input and debug commands, for tests and replays.
#pragma once

#include <optional>
#include <set>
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

// The names a script may press, move and type; from the input bindings. Key names are the keyboard table's.
struct ScriptNames {
  std::set<std::string> buttons;
  std::set<std::string> axes;
};

// A token starting with '#' begins a comment, so "cmd tag a#b" keeps its argument. A token in double quotes
// may hold spaces ("Mouse X", "Left Shift"). Axis values lie in -1..1. With names, an unknown button, axis
// or key name is an error of its line.
ScriptParseResult ParseScript(std::string_view text, const ScriptNames* names = nullptr);

// Reads and parses a file; on failure the error reads "FILE:LINE: reason" (or "FILE: reason").
std::optional<std::vector<ScriptCommand>> LoadScriptFile(const std::string& path, std::string& error,
                                                         const ScriptNames* names = nullptr);

}  // namespace mc
