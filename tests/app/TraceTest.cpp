// Trace lines: every line is JSON with t and frame; state on change and once a second; scenes, logs, analytics.
#include "app/Trace.h"

#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/FrameLoop.h"
#include "tests/support/HeadlessWorld.h"

namespace mc::test {
namespace {

using nlohmann::json;

// The member order matters. The trace is built on the world and the stream, and the loop on the
// trace, so they are declared in that order and destroyed in reverse, the trace before the world
// it listens to.
class AppTrace : public ::testing::Test {
 protected:
  AppTrace() {
    RegisterRunState(world.engine);
    world.engine.RegisterScene(0, "First", [](Scene&) {});
    world.engine.RegisterScene(3, "Menu", [](Scene&) {});
    // The lambda reads the member whenever the state is sampled, so a test changes the traced
    // value by plain assignment.
    world.engine.State().Register("coins", [this] { return StateValue(coins); });
  }

  // Every line parsed; a line that is not JSON or lacks t/frame fails the test here.
  std::vector<json> Lines() {
    // The whole stream is parsed again on each call, so results cover everything since the test
    // began and the expected counts below are running totals.
    std::vector<json> out;
    std::istringstream in(text.str());
    for (std::string line; std::getline(in, line);) {
      json j = json::parse(line, nullptr, false);
      EXPECT_TRUE(j.is_object()) << line;
      // The parse above reports bad text as a discarded value instead of throwing. The failure is
      // already recorded, and skipping the line keeps the field checks from indexing something
      // that is not an object.
      if (!j.is_object()) continue;
      EXPECT_TRUE(j.contains("type") && j["type"].is_string()) << line;
      EXPECT_TRUE(j.contains("t") && j["t"].is_number()) << line;
      EXPECT_TRUE(j.contains("frame") && j["frame"].is_number_integer()) << line;
      out.push_back(std::move(j));
    }
    return out;
  }
  std::vector<json> Of(const std::string& type) {
    std::vector<json> out;
    for (json& j : Lines())
      if (j["type"] == type) out.push_back(j);
    return out;
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) loop.Step();
  }

  HeadlessWorld world;
  std::ostringstream text;
  Trace trace{world.engine, text};
  FrameLoop loop{world.engine, world.dt, nullptr, &trace};
  double coins = 0;
};

TEST_F(AppTrace, StateLinesAfterTheFirstFrameOnChangeAndOnceASecond) {
  world.engine.LoadScene(0);
  Step(10);
  auto states = Of("state");
  // Ten frames with nothing changing give one line, written after the first.
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(states[0]["frame"], 1);
  EXPECT_EQ(states[0]["scene"], 0);
  EXPECT_EQ(states[0]["timescale"], 1);
  EXPECT_EQ(states[0]["coins"], 0);

  coins = 5;
  Step(1);
  coins = 5.00001;  // below the printed precision: not a change
  Step(5);
  states = Of("state");
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(states[1]["frame"], 11);
  EXPECT_EQ(states[1]["coins"], 5);

  // Nothing changes from frame 11 on: the next line is the one-second summary at frame 71.
  Step(70);
  // Frames 17 to 86 have run by now. With 60 frames to the second, the summary after frame 11 is
  // due at 11 + 60 = 71 and the one after that at 131, so just one line is added.
  states = Of("state");
  ASSERT_EQ(states.size(), 3u);
  EXPECT_EQ(states[2]["frame"], 71);
  EXPECT_NEAR(states[2]["t"].get<double>(), 71.0 / 60.0, 1e-5);

  world.engine.SetTimeScale(0.0f);
  Step(1);
  states = Of("state");
  ASSERT_EQ(states.size(), 4u);
  EXPECT_EQ(states[3]["timescale"], 0);
}

// A load between frames is stamped with the last finished frame: 0 for the first, as nothing has
// run yet, and 2 for the second.
TEST_F(AppTrace, SceneLinesOnEveryLoadAndTheSceneValueFollows) {
  world.engine.LoadScene(0);
  Step(2);
  world.engine.LoadScene(3);  // inside no frame: completes at once
  Step(1);
  auto scenes = Of("scene");
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_EQ(scenes[0]["index"], 0);
  EXPECT_EQ(scenes[0]["name"], "First");
  EXPECT_EQ(scenes[0]["frame"], 0);
  EXPECT_EQ(scenes[1]["index"], 3);
  EXPECT_EQ(scenes[1]["name"], "Menu");
  EXPECT_EQ(scenes[1]["frame"], 2);
  EXPECT_EQ(Of("state").back()["scene"], 3);
}

TEST_F(AppTrace, LogAndAnalyticsLinesCarryTheirFrame) {
  Step(3);
  // Quotes and the newline must be escaped to keep the entry on one line, and the last byte is not
  // valid UTF-8, which a JSON writer may refuse. Lines() would fail on a broken line.
  world.engine.GetLog().Warning("odd \"quoted\"\n text \xff");
  world.engine.AnalyticsLogged.Raise("level_start");
  auto logs = Of("log");
  // Other messages may have been logged before, so the count is not fixed and the warning is taken
  // from the end.
  ASSERT_FALSE(logs.empty());
  const json& warning = logs.back();
  EXPECT_EQ(warning["level"], "warning");
  EXPECT_EQ(warning["frame"], 3);
  EXPECT_NEAR(warning["t"].get<double>(), 3.0 / 60.0, 1e-5);
  // Only the readable beginning is compared; what stands in for the invalid byte is left open.
  EXPECT_EQ(warning["text"].get<std::string>().rfind("odd \"quoted\"\n text ", 0), 0u);
  auto analytics = Of("analytics");
  ASSERT_EQ(analytics.size(), 1u);
  EXPECT_EQ(analytics[0]["name"], "level_start");
  EXPECT_EQ(analytics[0]["frame"], 3);
}

TEST_F(AppTrace, StateValuesOfEveryKindAreFlatKeys) {
  StateRegistry& state = world.engine.State();
  state.Register("alive", [] { return StateValue(true); });
  state.Register("mode", [] { return StateValue(std::string("drive")); });
  state.Register("screens", [] { return StateValue(std::vector<std::string>{"hud", "map"}); });
  // Numbers are rounded to four decimals: 1.23456 becomes 1.2346 and -0.00001 becomes 0. That
  // rounding is also why a tiny drift doesn't count as a change of state.
  state.Register("pos", [] { return StateValue(Vec3(1.23456f, -0.00001f, 2.0f)); });
  state.Register("speed", [] { return StateValue(1.0 / 3.0); });
  state.Register("frame", [] { return StateValue(99.0); });  // would clobber the line's own field
  Step(1);
  auto states = Of("state");
  ASSERT_EQ(states.size(), 1u);
  const json& s = states[0];
  EXPECT_EQ(s["alive"], true);
  EXPECT_EQ(s["mode"], "drive");
  EXPECT_EQ(s["screens"], json::array({"hud", "map"}));
  EXPECT_EQ(s["pos"], json::parse("[1.2346, 0, 2]"));
  EXPECT_EQ(s["speed"], 0.3333);
  // The line's own frame number wins over the registered 99, and the clash is logged instead of
  // passing silently.
  EXPECT_EQ(s["frame"], 1);
  EXPECT_TRUE(world.log.Contains("state value 'frame' clashes"));
}

// A trace listens to the engine's log, so it has to stop listening when it is destroyed, or the
// next message would reach a dead object.
TEST_F(AppTrace, DetachesWhenDestroyed) {
  // The stream lives outside the inner block, so its text can be read after the trace is gone.
  auto other = std::make_unique<std::ostringstream>();
  {
    Trace second(world.engine, *other);
    world.engine.GetLog().Info("while attached");
  }
  world.engine.GetLog().Info("after");
  EXPECT_NE(other->str().find("while attached"), std::string::npos);
  EXPECT_EQ(other->str().find("after"), std::string::npos);
}

}  // namespace
}  // namespace mc::test
