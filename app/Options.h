// The command line of the executable: what a run should do, parsed from argv.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mc {

struct ScreenshotRequest {
  std::int64_t frame = 0;  // taken after this frame (1 = the first frame)
  std::string path;
};

struct AppOptions {
  bool headless = false;
  std::optional<std::int64_t> frames;  // unset: run until the script quits
  double fixed_dt = 1.0 / 60.0;
  bool fixed_dt_given = false;  // a windowed run follows the real clock unless a step is given
  int scene = 0;
  std::uint32_t seed = 1;
  std::string data_dir;  // empty: the per-user data folder
  std::string settings_file;
  std::string script_file;
  std::string trace_file;  // "-" is standard output
  std::vector<ScreenshotRequest> screenshots;
};

struct OptionsResult {
  AppOptions options;
  // Set when the program should stop at once (help, usage error): the code and what to print.
  std::optional<int> exit_code;
  std::string message;  // for standard output on exit code 0, standard error otherwise
};

// Usage errors give exit code 2.
OptionsResult ParseOptions(int argc, const char* const* argv);
OptionsResult ParseOptions(const std::vector<std::string>& args);  // without the program name

// "FRAME:FILE" with FRAME a positive frame number and FILE not empty; the file may itself hold colons.
std::optional<ScreenshotRequest> ParseScreenshotRequest(std::string_view value);

}  // namespace mc
