// The built executable end to end: a headless run's trace, and input errors that stop it before frame 1.

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/DataDir.h"
#include "platform/runtime/Log.h"
#include "platform/storage/PrefStore.h"
#include "tests/app/ChildEnv.h"
#include "tests/app/TempDir.h"

namespace mc {
namespace {

using nlohmann::json;

// Runs the built executable as a child process and judges it from outside, by its exit code,
// output, trace, log file and stored prefs. RunBinary captures what the child leaves on stdout, so
// the redirections written into the arguments decide whether a test sees the bare trace or stderr
// as well. A bare trace goes through JsonLines into parsed events, while mixed output is searched
// as plain text. Each test points the child at a data folder in its own TempDir, so progress saved
// by one run cannot change another test.
struct Result {
  // Stays -1 when the shell cannot be started, a value that no test expects.
  int exit_code = -1;
  std::string out;
};

// Runs the executable through the shell with the given arguments (already quoted as needed).
Result RunBinary(const std::string& args, const std::string& prefix = "") {
  // The prefix stands before the quoted path, so it can carry shell assignments or an env command
  // that applies to this child alone.
  std::string command = prefix + "'" + MC_BINARY_DIR + "/mechcity' " + args;
  Result result;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  // Reading until end of file empties the pipe before pclose waits; otherwise a child with a long
  // trace could block on a full pipe and never exit.
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.out.append(buffer, n);
  int status = pclose(pipe);
  // WEXITSTATUS means something only after a normal exit, so an end by signal is reported as -1.
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::vector<json> JsonLines(const std::string& text) {
  std::vector<json> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // The false turns exceptions off: a bad line comes back as a discarded value, fails the test
    // with its text and is left out, and the remaining lines are still parsed. An empty line
    // counts as bad too.
    json j = json::parse(line, nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << "not JSON: " << line;
    if (!j.is_discarded()) out.push_back(std::move(j));
  }
  return out;
}

std::string ReadFile(const std::string& path) {
  // A file that cannot be opened yields an empty string, so the caller's search or emptiness check
  // is what fails.
  std::ifstream in(path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(AppEndToEnd, HeadlessRunTracesSceneAndState) {
  test::TempDir tmp;
  // The slash binds tighter than the plus, so tmp / "data" is joined first. Stderr is dropped
  // because JsonLines would reject its plain text.
  Result r = RunBinary("--headless --frames 120 --trace - --data-dir '" + tmp / "data" + "' 2>/dev/null");
  ASSERT_EQ(r.exit_code, 0) << r.out;
  auto lines = JsonLines(r.out);
  std::vector<int> scenes;
  int states = 0;
  std::int64_t last_frame = 0;
  for (const json& j : lines) {
    ASSERT_TRUE(j.contains("t") && j.contains("frame")) << j.dump();
    if (j["type"] == "scene") scenes.push_back(j["index"].get<int>());
    if (j["type"] == "state") {
      ++states;
      // Scene lines must come before the state lines that depend on them; a state line ahead of
      // the first scene line has to say -1.
      EXPECT_EQ(j["scene"], scenes.empty() ? -1 : scenes.back()) << "state lines name the active scene";
      EXPECT_TRUE(j.contains("timescale"));
    }
    last_frame = std::max(last_frame, j["frame"].get<std::int64_t>());
  }
  // Must stop the test here, since front() on an empty vector is undefined.
  ASSERT_FALSE(scenes.empty());
  EXPECT_EQ(scenes.front(), 0) << "the run starts at scene 0";
  EXPECT_GE(states, 2);  // after frame 1, then the once-a-second summary
  EXPECT_EQ(last_frame, 120);

  std::string log = ReadFile(tmp / "data/mechcity.log");
  // No --seed is passed, so this also pins the default seed of 1.
  EXPECT_NE(log.find("mechcity starting (seed 1, data dir " + tmp / "data"), std::string::npos) << log;
  EXPECT_NE(log.find("finished after 120 frames"), std::string::npos) << log;
}

TEST(AppEndToEnd, ScriptQuitEndsTheRunAndTraceGoesToAFile) {
  test::TempDir tmp;
  std::string script = tmp.Write("run.txt", "# stop half a second in\n0.5 quit\n");
  std::string trace = tmp / "trace.jsonl";
  // The trace has its own file here, so stderr can be merged into the captured output without
  // spoiling any JSON.
  Result r = RunBinary("--headless --script '" + script + "' --trace '" + trace + "' --data-dir '" + tmp / "data" +
                       "' --seed 7 2>&1");
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find("seed 7"), std::string::npos) << r.out;
  auto lines = JsonLines(ReadFile(trace));
  ASSERT_FALSE(lines.empty());
  // At the default step of 1/60 s, a quit at 0.5 s falls after 30 frames. The message must also be
  // the very last trace line.
  EXPECT_EQ(lines.back()["text"], "mechcity finished after 30 frames");
}

TEST(AppEndToEnd, BadInputStopsBeforeTheFirstFrame) {
  test::TempDir tmp;
  std::string script = tmp.Write("bad.txt", "0 press Jump\n\n1 axis Horizontal left\n");
  std::string settings = tmp.Write("bad.json", "{\"a\": }");
  const std::string data = " --data-dir '" + tmp / "data" + "'";
  struct Case {
    std::string args;
    std::string expected;
  };
  const Case cases[] = {
      {"--headless --frames 10 --script '" + script + "'", script + ":3: axis value 'left' is not a number"},
      {"--headless --frames 10 --script '" + tmp / "none.txt" + "'", tmp / "none.txt"},
      {"--headless --frames 10 --settings '" + settings + "'", settings + ": malformed JSON"},
      {"--headless --frames 10 --settings '" + tmp / "none.json" + "'", tmp / "none.json"},
      {"--headless --frames 10 --screenshot nope", "FRAME:FILE"},
      {"--headless --frames 10 --scene 99", "Scene index 99 is not registered"},
  };
  for (const Case& c : cases) {
    Result r = RunBinary(c.args + data + " --trace - 2>&1");
    EXPECT_EQ(r.exit_code, 2) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find(c.expected), std::string::npos) << c.args << "\n" << r.out;
    // A state line is written after frame 1, so its absence shows that the run stopped before
    // that.
    EXPECT_EQ(r.out.find("\"type\":\"state\""), std::string::npos) << c.args << "\n" << r.out;
  }
  // The script error is a line of its own starting with FILE:LINE:, as editors expect.
  Result r = RunBinary("--headless --frames 10 --script '" + script + "'" + data + " 2>&1 >/dev/null");
  // Redirections apply from left to right: stderr takes over the pipe first, then stdout goes to
  // /dev/null. The captured text is therefore stderr alone, and equality rules out any extra line.
  EXPECT_EQ(r.out, script + ":3: axis value 'left' is not a number\n");
}

// A second copy on one data folder shows the saved progress, says so on screen, and saves nothing.
TEST(AppEndToEnd, ASecondCopyOnOneDataFolderRunsReadOnly) {
  test::TempDir tmp;
  const std::string data = tmp / "data";
  {
    // The inner scope closes this store before the child opens the same database.
    Log log;
    PrefStore store(log);
    ASSERT_TRUE(store.Open(data + "/prefs.db"));
    store.SetInt("Coins", 30000);
  }
  std::string script = tmp.Write("earn.txt", "0.5 cmd kill-reward\n1 quit\n");
  const std::string args = "--headless --scene 5 --script '" + script + "' --trace - --data-dir '" + data + "' 2>/dev/null";
  auto last_state = [](const std::vector<json>& lines) {
    // Remains null if the trace has no state line, so the comparisons on it fail instead of
    // matching by chance.
    json state;
    for (const json& j : lines)
      if (j["type"] == "state") state = j;
    return state;
  };
  auto log_has = [](const std::vector<json>& lines, const std::string& fragment) {
    // The type is tested first because other kinds of line need not have a "text" field.
    return std::any_of(lines.begin(), lines.end(), [&](const json& j) {
      return j["type"] == "log" && j["text"].get<std::string>().find(fragment) != std::string::npos;
    });
  };
  {
    // The test process itself plays the first copy, so this lock has to live until the child has
    // finished. It ends with the block, which leaves the folder free for the later run.
    DataDirLock first;
    std::string error;
    ASSERT_TRUE(first.Acquire(data, error)) << error;
    DataDirLock second;
    EXPECT_FALSE(second.Acquire(data, error));
    EXPECT_TRUE(second.HeldElsewhere());

    Result r = RunBinary(args);
    ASSERT_EQ(r.exit_code, 0) << r.out;
    auto lines = JsonLines(r.out);
    json state = last_state(lines);
    // The reward still counts in memory, 30000 + 100 = 30100, although the stored value read back
    // below stays at 30000.
    EXPECT_EQ(state["coins"], 30100) << state.dump();
    EXPECT_EQ(state["saveProblem"], "another copy of the game is running") << state.dump();
    EXPECT_TRUE(log_has(lines, "is in use"));
    EXPECT_TRUE(log_has(lines, "Shown to the player: Progress cannot be saved: another copy of the game is running"));
  }
  {
    Log log;
    PrefStore store(log);
    ASSERT_TRUE(store.Open(data + "/prefs.db"));
    EXPECT_EQ(store.GetInt("Coins"), 30000);
  }
  // Alone on the folder, the same run saves.
  Result r = RunBinary(args);
  ASSERT_EQ(r.exit_code, 0) << r.out;
  auto lines = JsonLines(r.out);
  EXPECT_EQ(last_state(lines)["saveProblem"], "");
  EXPECT_FALSE(log_has(lines, "is in use"));
  Log log;
  PrefStore store(log);
  ASSERT_TRUE(store.Open(data + "/prefs.db"));
  // The second run started from the untouched 30000. Had the read-only run saved its reward, this
  // would be 30200.
  EXPECT_EQ(store.GetInt("Coins"), 30100);
}

// Without a display SDL may still find an off-screen driver; either way the run must not fail.
TEST(AppEndToEnd, WindowedRunWithoutADisplayStillRuns) {
  test::TempDir tmp;
  // Leaving out --headless asks for a window, and env -u removes both display variables for the
  // child only. Stderr is merged in, so the output is searched and not parsed.
  Result r = RunBinary("--frames 3 --trace - --data-dir '" + tmp / "data" + "' 2>&1", test::WithoutLeakCheck() + "env -u DISPLAY -u WAYLAND_DISPLAY ");
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find("finished after 3 frames"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace mc

namespace mc {
namespace {

// The whole start of a game, headless: consent, splash, menu, a click on play, the city, damage until
// death, and the failed screen five seconds later with time standing still.
TEST(AppEndToEnd, FromStartToTheFailedScreen) {
  test::TempDir tmp;
  // Accepting at 0.5 s leads to scene 1 only after the consent delays of 1 s and 6 s, about 7.5 s
  // in, so the menu clicks wait until 15 s. Death at 27 s puts the failed screen near 32 s, and
  // the quit at 33 s leaves a second to spare. With no frame limit, that quit is what ends the
  // run.
  std::string script = tmp.Write("death.txt",
                                 "0.5 click AcceptButton\n"
                                 "15.0 click PlayButton\n15.5 click SelectButton\n16.0 click SelectButton\n"
                                 "16.5 click SelectButton\n17.0 click StoryModeButton\n"
                                 "26.0 cmd damage 400\n26.5 cmd damage 400\n27.0 cmd damage 400\n"
                                 "33.0 quit\n");
  Result r = RunBinary("--headless --script '" + script + "' --trace - --data-dir '" + tmp / "data" + "' 2>/dev/null");
  ASSERT_EQ(r.exit_code, 0) << r.out;
  std::vector<int> scenes;
  std::vector<std::string> events;
  // A negative value means "not seen yet", so only the first state line showing a screen sets its
  // time.
  double died_at = -1.0, failed_at = -1.0;
  float failed_timescale = -1.0f;
  for (const json& j : JsonLines(r.out)) {
    if (j["type"] == "scene") scenes.push_back(j["index"].get<int>());
    if (j["type"] == "analytics") events.push_back(j["name"].get<std::string>());
    if (j["type"] != "state" || !j.contains("screens")) continue;
    auto shown = [&](const char* name) {
      for (const json& s : j["screens"])
        if (s == name) return true;
      return false;
    };
    if (died_at < 0 && shown("DeathScreen")) died_at = j["t"].get<double>();
    if (failed_at < 0 && shown("FailedScreen")) {
      failed_at = j["t"].get<double>();
      failed_timescale = j["timescale"].get<float>();
    }
  }
  EXPECT_EQ(scenes, (std::vector<int>{0, 1, 3, 5}));
  for (const char* name : {"SplashScreen", "Gameplay", "PlayerDead"})
    EXPECT_NE(std::find(events.begin(), events.end(), name), events.end()) << name;
  // Fails if death was never seen, and also if either of the first two hits, at 26.0 and 26.5 s,
  // already killed.
  ASSERT_GT(died_at, 26.9);
  ASSERT_GT(failed_at, 0.0);
  EXPECT_NEAR(failed_at - died_at, 5.0, 0.1);
  EXPECT_EQ(failed_timescale, 0.0f);
}

}  // namespace
}  // namespace mc
