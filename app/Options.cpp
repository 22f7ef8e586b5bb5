// Command-line parsing with CLI11.
#include "app/Options.h"

#include <charconv>
#include <sstream>

#include <CLI/CLI.hpp>

#include "platform/runtime/Time.h"

namespace mc {

namespace {
// Equals kBadInput in the app's run code, so a bad option and a bad input file end the process
// with the same code.
constexpr int kUsageError = 2;
}

std::optional<ScreenshotRequest> ParseScreenshotRequest(std::string_view value) {
  const auto colon = value.find(':');
  if (colon == std::string_view::npos || colon == 0 || colon + 1 == value.size()) return std::nullopt;
  std::int64_t frame = 0;
  const char* first = value.data();
  const char* last = value.data() + colon;
  // from_chars stops at the first character that is not part of the number without reporting an
  // error, so end must also reach the colon: "12x:a.png" reads 12, stops at the x and is refused.
  // A frame too large for 64 bits shows up in ec.
  auto [end, ec] = std::from_chars(first, last, frame);
  if (ec != std::errc() || end != last || frame < 1) return std::nullopt;
  return ScreenshotRequest{frame, std::string(value.substr(colon + 1))};
}

// CLI11 writes into result.options through the references bound below, so an option left out keeps
// the default that AppOptions gives it. That default is also what capture_default_str shows in the
// help text.
OptionsResult ParseOptions(int argc, const char* const* argv) {
  OptionsResult result;
  AppOptions& o = result.options;

  CLI::App app("mechcity: the game. Headless runs take scripted input and write a trace.", "mechcity");
  app.add_flag("--headless", o.headless, "No window and no sound; the clock steps by --fixed-dt");
  std::int64_t frames = 0;
  auto* frames_opt =
      app.add_option("--frames", frames, "Stop after N frames (default: run until the script quits)")
          ->check(CLI::NonNegativeNumber);
  auto* fixed_dt_opt = app.add_option("--fixed-dt", o.fixed_dt, "Seconds per frame (headless default 1/60; windowed: real time)")
      ->check(CLI::Range(1e-6, static_cast<double>(Time::kMaxFrameDelta)))
      ->capture_default_str();
  app.add_option("--scene", o.scene, "Build index of the first scene")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
  app.add_option("--seed", o.seed, "Seed of the game's random numbers")->capture_default_str();
  app.add_option("--data-dir", o.data_dir, "Folder for the preference store and logs");
  app.add_option("--settings", o.settings_file, "JSON file of settings");
  app.add_option("--script", o.script_file, "File of timed input and debug commands");
  app.add_option("--trace", o.trace_file, "JSON-lines trace file ('-' for standard output)");
  std::vector<std::string> shots;
  app.add_option("--screenshot", shots, "FRAME:FILE, screenshot after that frame (repeatable)");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 throws for --help as well, with exit code 0. Its other codes vary with the kind of
    // error and are all turned into kUsageError.
    std::ostringstream out, err;
    app.exit(e, out, err);
    const bool help = e.get_exit_code() == 0;
    result.exit_code = help ? 0 : kUsageError;
    result.message = help ? out.str() : err.str();
    return result;
  }

  // The count, not the value, tells whether the option was given: "--frames 0" sets a limit of
  // zero, while leaving it out keeps o.frames unset and the run unbounded.
  if (frames_opt->count() > 0) o.frames = frames;
  o.fixed_dt_given = fixed_dt_opt->count() > 0;
  for (const std::string& value : shots) {
    auto request = ParseScreenshotRequest(value);
    if (!request) {
      result.exit_code = kUsageError;
      result.message = "--screenshot: expected FRAME:FILE with FRAME a positive frame number, got '" + value +
                       "'\nRun with --help for more information.\n";
      return result;
    }
    o.screenshots.push_back(std::move(*request));
  }
  return result;
}

OptionsResult ParseOptions(const std::vector<std::string>& args) {
  // The parser skips the first entry as the program name. The pointers refer to the strings in
  // args, which outlive the call.
  std::vector<const char*> argv{"mechcity"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  return ParseOptions(static_cast<int>(argv.size()), argv.data());
}

}  // namespace mc
