// Script parsing: one command per line, checked in full before a run starts.
#include "app/Script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/input/KeyNames.h"
#include "platform/runtime/QuotedInput.h"

namespace mc {

namespace {

using Kind = ScriptCommand::Kind;

// Counted in bytes, after any quotes are removed; a path of exactly this length still passes.
constexpr std::size_t kScriptMaxScreenshotPath = 4096;

// Splits a line into tokens; false with the reason when a quote is left open.
bool ScriptTokens(std::string_view line, std::vector<std::string>& out, std::string& error) {
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    // Tokens found before the '#' are kept, so "1 quit # done" gives "1" and "quit".
    if (i == line.size() || line[i] == '#') break;
    // A quote is special only where a token starts; inside a word, as in a"b, it is an ordinary
    // character. There is no escape, so a quoted token cannot hold a quote itself, but "" gives an
    // empty token.
    if (line[i] == '"') {
      size_t close = line.find('"', i + 1);
      if (close == std::string_view::npos) {
        error = "unterminated quote in " + QuoteInput(line.substr(i));
        return false;
      }
      out.emplace_back(line.substr(i + 1, close - i - 1));
      i = close + 1;
      // Without this check "Mouse"X would silently become two tokens, and the error would show up
      // later as a wrong argument count.
      if (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) {
        error = "text right after a closing quote: " + QuoteInput(line.substr(i));
        return false;
      }
      continue;
    }
    size_t start = i;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    out.emplace_back(line.substr(start, i - start));
  }
  return true;
}

// The whole token must be used up: "1.5s" stops at the s and fails. from_chars also accepts "inf"
// and "nan", which the last test turns away; a NaN time would break the ordering that the sort by
// time relies on. On failure out may already have been written.
bool ParseNumber(const std::string& token, double& out) {
  const char* end = token.data() + token.size();
  auto [ptr, ec] = std::from_chars(token.data(), end, out);
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

// One row of the command table. ParseLine checks the argument count against it before touching the
// arguments, so its per-kind code can index tokens without size checks of its own.
struct Syntax {
  const char* word;
  Kind kind;
  int min_args;  // after the command word
  int max_args;  // -1: any number
  const char* usage;
};

// Axis and key need their minimum of 2, because ParseLine reads tokens[3] for both. A new kind
// with arguments to check also needs a case in ParseLine's switch.
constexpr Syntax kSyntax[] = {
    {"press", Kind::Press, 1, 1, "press NAME"},
    {"release", Kind::Release, 1, 1, "release NAME"},
    {"axis", Kind::Axis, 2, 2, "axis NAME VALUE"},
    {"key", Kind::Key, 2, 2, "key NAME down|up"},
    {"click", Kind::Click, 1, 1, "click OBJECT"},
    {"cmd", Kind::Cmd, 1, -1, "cmd NAME ARGS..."},
    {"screenshot", Kind::Screenshot, 1, 1, "screenshot FILE"},
    {"quit", Kind::Quit, 0, 0, "quit"},
};

// Fills the command from one non-empty line; returns the reason when the line is bad.
std::optional<std::string> ParseLine(const std::vector<std::string>& tokens, const ScriptNames* names,
                                     ScriptCommand& command) {
  // tokens must hold at least one entry; ParseScript skips lines that give none.
  if (!ParseNumber(tokens[0], command.time)) return "bad time " + QuoteInput(tokens[0]);
  if (command.time < 0.0) return "negative time " + QuoteInput(tokens[0]);
  if (tokens.size() < 2) return std::string("missing command after the time");

  const std::string& word = tokens[1];
  auto syntax = std::find_if(std::begin(kSyntax), std::end(kSyntax), [&](const Syntax& s) { return word == s.word; });
  if (syntax == std::end(kSyntax)) return "unknown command " + QuoteInput(word);

  // The time and the command word are not counted: "2.5 axis Horizontal 0.5" has four tokens and
  // two arguments.
  const int args = static_cast<int>(tokens.size()) - 2;
  if (args < syntax->min_args) return std::string("missing argument; expected ") + syntax->usage;
  // The index names the first argument too many: for "1 quit now" max_args is 0, so tokens[2],
  // "now", is reported.
  if (syntax->max_args >= 0 && args > syntax->max_args)
    return "extra argument " + QuoteInput(tokens[2 + syntax->max_args]) + "; expected " + syntax->usage;

  command.kind = syntax->kind;
  if (args > 0) command.name = tokens[2];
  switch (command.kind) {
    case Kind::Axis: {
      double value = 0.0;
      if (!ParseNumber(tokens[3], value)) return "axis value " + QuoteInput(tokens[3]) + " is not a number";
      // Axes read -1..1 everywhere; a larger value is a typo, and a huge one upsets whatever integrates it.
      if (value < -1.0 || value > 1.0) return "axis value " + QuoteInput(tokens[3]) + " is outside -1..1";
      command.value = static_cast<float>(value);
      if (names && !names->axes.count(command.name)) return "unknown axis " + QuoteInput(command.name);
      break;
    }
    case Kind::Key:
      if (tokens[3] != "down" && tokens[3] != "up")
        return "key state must be down or up, not " + QuoteInput(tokens[3]);
      command.down = tokens[3] == "down";
      // Here names serves only as a switch for checking; the key itself is looked up by
      // KeyFromName. Without names an unknown key passes the parser.
      if (names && KeyFromName(command.name) == SDLK_UNKNOWN) return "unknown key " + QuoteInput(command.name);
      break;
    case Kind::Press:
    case Kind::Release:
      if (names && !names->buttons.count(command.name)) return "unknown button " + QuoteInput(command.name);
      break;
    // The debug command's own name is tokens[2], so "1 cmd give gold 5" gives name "give" and args
    // "gold", "5". With no further words the range is empty, as min_args guarantees at least three
    // tokens.
    case Kind::Cmd: command.args.assign(tokens.begin() + 3, tokens.end()); break;
    case Kind::Screenshot:
      // No file system takes a longer path, and the path is repeated in log lines.
      if (command.name.size() > kScriptMaxScreenshotPath) return "screenshot file " + QuoteInput(command.name) + " is too long";
      break;
    default: break;
  }
  return std::nullopt;
}

}  // namespace

ScriptParseResult ParseScript(std::string_view text, const ScriptNames* names) {
  ScriptParseResult result;
  int line_number = 0;
  size_t pos = 0;
  // After the last line pos becomes size + 1, which ends the loop. A text ending in a newline gets
  // one more, empty line, which is skipped below.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    // In a file with CRLF line ends the '\r' stays on the line; ScriptTokens treats it as
    // whitespace, so it does not stick to the last word.
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++line_number;

    std::vector<std::string> tokens;
    std::string token_error;
    if (!ScriptTokens(line, tokens, token_error)) {
      // Commands from earlier good lines are dropped, so a caller gets either the whole script or
      // an error, not a part.
      result.commands.clear();
      result.error = ScriptError{line_number, std::move(token_error)};
      return result;
    }
    // Blank and comment lines have already been counted, so later line numbers still match the
    // file.
    if (tokens.empty()) continue;
    ScriptCommand command;
    command.line = line_number;
    if (auto reason = ParseLine(tokens, names, command)) {
      result.commands.clear();
      result.error = ScriptError{line_number, std::move(*reason)};
      return result;
    }
    result.commands.push_back(std::move(command));
  }
  // Lines need not be in time order; equal times keep the file's order.
  std::stable_sort(result.commands.begin(), result.commands.end(),
                   [](const ScriptCommand& a, const ScriptCommand& b) { return a.time < b.time; });
  return result;
}

// An empty script file is a success with an empty vector; nullopt is kept for a file that cannot
// be opened or parsed.
std::optional<std::vector<ScriptCommand>> LoadScriptFile(const std::string& path, std::string& error,
                                                         const ScriptNames* names) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot open script file";
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  ScriptParseResult parsed = ParseScript(text.str(), names);
  if (parsed.error) {
    error = path + ":" + std::to_string(parsed.error->line) + ": " + parsed.error->reason;
    return std::nullopt;
  }
  // The move is needed because commands is a member of a local: returning it plainly would copy
  // the vector.
  return std::move(parsed.commands);
}

}  // namespace mc
