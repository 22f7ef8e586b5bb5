// Command-line parsing: values, defaults, usage errors and screenshot specs.
#include "app/Options.h"

#include <gtest/gtest.h>

namespace mc {
namespace {

// Feeds argument lists to ParseOptions and single specs to ParseScreenshotRequest, without
// starting the program. A result carries either usable options or an exit code with a message, so
// the tests look first at whether the code is present and only then at its value. That matters for
// help, where the code is present and zero.
TEST(AppOptions, DefaultsWithoutFlags) {
  OptionsResult r = ParseOptions(std::vector<std::string>{});
  ASSERT_FALSE(r.exit_code) << r.message;
  EXPECT_FALSE(r.options.headless);
  // Unset means that no frame limit was given, which is not the same as a limit of 0.
  EXPECT_FALSE(r.options.frames);
  EXPECT_DOUBLE_EQ(r.options.fixed_dt, 1.0 / 60.0);
  EXPECT_EQ(r.options.scene, 0);
  EXPECT_TRUE(r.options.data_dir.empty());
  EXPECT_TRUE(r.options.trace_file.empty());
}

TEST(AppOptions, ReadsEveryFlag) {
  OptionsResult r = ParseOptions({"--headless", "--frames", "120", "--fixed-dt", "0.02", "--scene", "5", "--seed",
                                  "42", "--data-dir", "/tmp/d", "--settings", "s.json", "--script", "run.txt",
                                  "--trace", "-", "--screenshot", "10:a.png", "--screenshot", "20:b.png"});
  ASSERT_FALSE(r.exit_code) << r.message;
  const AppOptions& o = r.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 120);
  EXPECT_DOUBLE_EQ(o.fixed_dt, 0.02);
  EXPECT_EQ(o.scene, 5);
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.data_dir, "/tmp/d");
  EXPECT_EQ(o.settings_file, "s.json");
  EXPECT_EQ(o.script_file, "run.txt");
  EXPECT_EQ(o.trace_file, "-");
  // The flag may be repeated, and the requests keep their order. The size is asserted first
  // because the lines below index into the list.
  ASSERT_EQ(o.screenshots.size(), 2u);
  EXPECT_EQ(o.screenshots[0].frame, 10);
  EXPECT_EQ(o.screenshots[0].path, "a.png");
  EXPECT_EQ(o.screenshots[1].frame, 20);
  EXPECT_EQ(o.screenshots[1].path, "b.png");
}

TEST(AppOptions, FramesZeroIsAllowed) {
  OptionsResult r = ParseOptions({"--frames", "0"});
  ASSERT_FALSE(r.exit_code) << r.message;
  EXPECT_EQ(r.options.frames, 0);
}

TEST(AppOptions, UsageErrorsExitWithTwo) {
  // Both 0 and 1 are refused as a fixed step, and a screenshot of frame 0 is refused although a
  // run of 0 frames is allowed. The last two entries are an unknown flag and a flag without its
  // value.
  const std::vector<std::vector<std::string>> cases = {
      {"--screenshot", "x.png"},       {"--screenshot", "0:x.png"}, {"--screenshot", "5:"},
      {"--screenshot", "abc:x.png"},   {"--frames", "-1"},          {"--frames", "ten"},
      {"--fixed-dt", "0"},             {"--fixed-dt", "1"},         {"--scene", "-2"},
      {"--seed", "-1"},                {"--no-such-flag"},          {"--frames"},
  };
  for (const auto& args : cases) {
    OptionsResult r = ParseOptions(args);
    ASSERT_TRUE(r.exit_code) << args[0];
    // One-word cases have no second element, hence the size check before it is printed.
    EXPECT_EQ(*r.exit_code, 2) << args[0] << " " << (args.size() > 1 ? args[1] : "");
    EXPECT_FALSE(r.message.empty());
  }
}

TEST(AppOptions, HelpExitsWithZeroAndListsFlags) {
  OptionsResult r = ParseOptions({"--help"});
  // Tests that a code is present, not that it is nonzero; help would fail the latter.
  ASSERT_TRUE(r.exit_code);
  EXPECT_EQ(*r.exit_code, 0);
  for (const char* flag : {"--headless", "--frames", "--fixed-dt", "--scene", "--seed", "--data-dir", "--settings",
                           "--script", "--trace", "--screenshot"})
    EXPECT_NE(r.message.find(flag), std::string::npos) << flag;
}

TEST(AppOptions, ScreenshotSpecs) {
  auto shot = ParseScreenshotRequest("12:out/frame.png");
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->frame, 12);
  EXPECT_EQ(shot->path, "out/frame.png");
  // Only the first colon separates; the file keeps the rest.
  shot = ParseScreenshotRequest("3:a:b.png");
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->path, "a:b.png");

  // The frame must be a plain whole number from 1 up: a sign, a fraction, a leading space or a
  // trailing letter spoils it, and so does a missing frame or file.
  for (const char* bad : {"", ":", "12", "12:", ":x.png", "-1:x.png", "0:x.png", "1.5:x.png", " 1:x.png", "1x:x.png"})
    EXPECT_FALSE(ParseScreenshotRequest(bad)) << bad;
}

}  // namespace
}  // namespace mc
