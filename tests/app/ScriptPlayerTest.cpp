// The script player on a real engine, stepped by the run's own frame loop.
#include "app/ScriptPlayer.h"

#include <gtest/gtest.h>

#include "app/FrameLoop.h"
#include "platform/input/DesktopInput.h"
#include "platform/runtime/Clickable.h"
#include "tests/support/HeadlessWorld.h"

namespace mc::test {
namespace {

// What game code would see of the input in each frame, recorded by frame number.
class InputProbe : public Component {
 public:
  // Down and up mark the single frame in which the state changes, held covers the whole span
  // between them. Recording all three lets a test tell an edge from a level.
  struct Seen {
    std::int64_t frame;
    bool jump_down, jump_held, jump_up, key_down, key_held, key_up;
    float horizontal;
  };
  void OnUpdate() override {
    InputRegistry& in = GetEngine().Input();
    frames.push_back({GetTime().FrameCount(), in.GetButtonDown("Jump"), in.GetButton("Jump"), in.GetButtonUp("Jump"),
                      in.GetKeyDown("W"), in.GetKey("W"), in.GetKeyUp("W"), in.GetAxis("Horizontal")});
  }
  // The first frame is number 1 and sits at index 0, so this holds while the probe has recorded
  // every frame from the first on. A frame that was not run makes at() throw, and so does 0, which
  // wraps to a huge index.
  const Seen& Frame(std::int64_t n) const { return frames.at(static_cast<size_t>(n - 1)); }
  std::vector<Seen> frames;
};

// A click is counted before the answer is given, so a refused click still shows in clicks. That
// separates "reached and refused" from "never reached".
class Button : public Component, public Clickable {
 public:
  bool Click() override {
    ++clicks;
    return interactable;
  }
  int clicks = 0;
  bool interactable = true;
};

class AppScriptPlayer : public ::testing::Test {
 protected:
  // Parses the script and runs up to max_frames through the same loop the executable uses.
  std::int64_t Run(const std::string& text, int max_frames) {
    ScriptParseResult parsed = ParseScript(text);
    EXPECT_FALSE(parsed.error) << parsed.error->reason;
    ScriptPlayer player(world.engine, parsed.commands);
    FrameLoop loop(world.engine, world.dt, &player, nullptr);
    // The frame limit is tested before Step, so no frame beyond max_frames runs. A quit in the
    // script ends the loop earlier by making Step return false.
    while (loop.FramesRun() < max_frames && loop.Step()) {
    }
    return loop.FramesRun();
  }

  HeadlessWorld world;  // 1/60 s frames
  // Declared after world because its initializer creates the object there. The recorded frames
  // belong to the world's component, so they can still be read after Run has destroyed its player
  // and loop.
  InputProbe& probe = world.Create("probe").AddComponent<InputProbe>();
};

// Commands due at 0 s have to be applied before the first update, otherwise the down edge would
// show in frame 2.
TEST_F(AppScriptPlayer, PressAtZeroIsSeenByTheFirstFrame) {
  Run("0 press Jump\n0.5 release Jump\n", 40);
  EXPECT_TRUE(probe.Frame(1).jump_down);
  EXPECT_TRUE(probe.Frame(1).jump_held);
  EXPECT_FALSE(probe.Frame(2).jump_down);
  // Frame 29 ends at 29/60 = 0.483 s, short of the release at 0.5 s, so the button is still held.
  EXPECT_TRUE(probe.Frame(29).jump_held);
  // 0.5 s is reached by frame 30 (30/60), so the release lands there, not a frame late.
  EXPECT_TRUE(probe.Frame(30).jump_up);
  EXPECT_FALSE(probe.Frame(30).jump_held);
  EXPECT_FALSE(probe.Frame(31).jump_up);
}

// Press and release both fall due in one frame. If the player applied just the final state, the
// tap would vanish; both edges must show, and once each.
TEST_F(AppScriptPlayer, TapWithinOneFrameIsStillSeenOnce) {
  Run("0.1 press Jump\n0.1 release Jump\n", 10);
  int presses = 0, releases = 0;
  // A bool adds as 0 or 1, so the sums count the frames in which an edge was visible. An edge that
  // lingered into a second frame would give 2.
  for (const auto& seen : probe.frames) presses += seen.jump_down, releases += seen.jump_up;
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(releases, 1);
  // 5/60 = 0.083 s is too early and 6/60 = 0.1 s is due, hence frame 6.
  EXPECT_TRUE(probe.Frame(6).jump_down);
}

// The release at 1 s lands in frame 60 (60/60). The limit of 61 leaves one more frame to show that
// the key stays up.
TEST_F(AppScriptPlayer, KeysGoDownAndUp) {
  Run("0 key W down\n1 key W up\n", 61);
  EXPECT_TRUE(probe.Frame(1).key_down);
  EXPECT_TRUE(probe.Frame(59).key_held);
  EXPECT_TRUE(probe.Frame(60).key_up);
  EXPECT_FALSE(probe.Frame(61).key_held);
}

// An axis is a level, not an edge: 0.5 stands for frames 1 to 59 without being repeated, -1
// replaces it in frame 60 and remains after the script has run out of commands.
TEST_F(AppScriptPlayer, AxisHoldsUntilChanged) {
  Run("0 axis Horizontal 0.5\n1 axis Horizontal -1\n", 90);
  EXPECT_FLOAT_EQ(probe.Frame(1).horizontal, 0.5f);
  EXPECT_FLOAT_EQ(probe.Frame(59).horizontal, 0.5f);
  EXPECT_FLOAT_EQ(probe.Frame(60).horizontal, -1.0f);
  EXPECT_FLOAT_EQ(probe.Frame(90).horizontal, -1.0f);
}

TEST_F(AppScriptPlayer, CmdReachesTheRegisteredCommandWithItsArgs) {
  std::vector<std::vector<std::string>> calls;
  // No frame has the number -1, so a command that was never called cannot be mistaken for one
  // called before the first frame.
  std::int64_t frame_at_call = -1;
  world.engine.Commands().Register("damage", [&](const std::vector<std::string>& args, std::string&) {
    calls.push_back(args);
    frame_at_call = world.engine.GetTime().FrameCount();
    return true;
  });
  // The parser accepts any command name after cmd, so nosuch gets as far as the engine. It is
  // reported in the log there and the run continues.
  Run("0.25 cmd damage 50 head\n0.5 cmd nosuch 1\n", 40);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], (std::vector<std::string>{"50", "head"}));
  EXPECT_EQ(frame_at_call, 14);  // between frame 14 and frame 15, whose end time passes 0.25 s
  EXPECT_TRUE(world.log.Contains("Unknown debug command: nosuch"));
}

TEST_F(AppScriptPlayer, ClickReachesTheFirstClickableOfTheActiveObject) {
  GameObject& play = world.Create("PlayButton");
  play.AddComponent<InputProbe>();  // not clickable, skipped
  Button& first = play.AddComponent<Button>();
  Button& second = play.AddComponent<Button>();
  Button& locked = world.Create("Locked").AddComponent<Button>();
  locked.interactable = false;
  Button& hidden = world.Create("Hidden").AddComponent<Button>();
  // The object still exists with its Button, so a lookup that ignored the active state would click
  // it.
  hidden.Owner().SetActive(false);
  world.Create("Label");

  Run("0 click PlayButton\n0 click PlayButton\n0 click Locked\n0 click Hidden\n0 click Label\n0 click Nowhere\n", 2);
  EXPECT_EQ(first.clicks, 2);
  EXPECT_EQ(second.clicks, 0);
  EXPECT_EQ(locked.clicks, 1);
  EXPECT_TRUE(world.log.Contains("Locked refused the click"));
  EXPECT_EQ(hidden.clicks, 0);
  EXPECT_TRUE(world.log.Contains("Hidden is not on screen; nothing happens (script line 4)"));
  // A hidden object and a missing one get different messages, so a script's writer can tell a
  // wrong moment from a wrong name.
  EXPECT_FALSE(world.log.Contains("no active object named Hidden"));
  EXPECT_TRUE(world.log.Contains("Label has nothing clickable"));
  EXPECT_TRUE(world.log.Contains("no active object named Nowhere (script line 6)"));
}

TEST_F(AppScriptPlayer, QuitFinishesTheFrameAndDropsLaterCommands) {
  int damage = 0;
  world.engine.Commands().Register("damage", [&](const std::vector<std::string>&, std::string&) {
    ++damage;
    return true;
  });
  // The damage command is due at the same time as the quit but stands after it in the file, so it
  // must be dropped although its time has come. The press at 0.2 s would belong to frame 12, which
  // is never reached.
  std::int64_t frames = Run("0.1 quit\n0.1 cmd damage\n0.2 press Jump\n", 1000);
  EXPECT_EQ(frames, 6);  // 0.1 s is frame 6's end
  EXPECT_EQ(probe.frames.size(), 6u);  // the frame after the quit ran in full
  EXPECT_EQ(damage, 0);
  for (const auto& seen : probe.frames) EXPECT_FALSE(seen.jump_held);
}

TEST_F(AppScriptPlayer, WithoutQuitTheScriptEndsButTheRunGoesOn) {
  ScriptParseResult parsed = ParseScript("0 press Jump\n");
  ScriptPlayer player(world.engine, parsed.commands);
  EXPECT_FALSE(player.HasQuit());
  FrameLoop loop(world.engine, world.dt, &player, nullptr);
  // The only command is used up in the first frame, yet each later Step still returns true: an
  // exhausted script does not stop the loop.
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(loop.Step());
  EXPECT_TRUE(player.Done());
  // HasQuit tells whether the script contains a quit, not whether it has been reached: this player
  // is never stepped and its quit is due at 5 s.
  EXPECT_TRUE(ScriptPlayer(world.engine, ParseScript("5 quit\n").commands).HasQuit());
}

}  // namespace
}  // namespace mc::test

namespace mc::test {
namespace {

// With the keyboard layer installed, a scripted key drives the same bindings as a real key press.
TEST(AppScriptPlayerKeyboard, ScriptedKeyDrivesBoundAxesAndButtons) {
  HeadlessWorld world;
  // Installed before the first Step, so the bindings exist when the keys at 0 s go down.
  world.engine.AddSystem<DesktopInput>(world.engine);
  InputProbe& probe = world.Create("probe").AddComponent<InputProbe>();
  ScriptParseResult parsed = ParseScript("0 key D down\n0 key W down\n0.5 key D up\n");
  ASSERT_FALSE(parsed.error);
  ScriptPlayer player(world.engine, parsed.commands);
  FrameLoop loop(world.engine, world.dt, &player, nullptr);
  for (int i = 0; i < 40; ++i) loop.Step();
  EXPECT_FLOAT_EQ(probe.Frame(1).horizontal, 1.0f) << "D is bound to the horizontal axis";
  EXPECT_TRUE(probe.Frame(1).key_down);
  // D went up at 0.5 s, in frame 30, so the axis is back at rest by frame 40. W has no release in
  // the script and stays held, which shows that the two keys are tracked apart.
  EXPECT_FLOAT_EQ(probe.Frame(40).horizontal, 0.0f);
  EXPECT_TRUE(probe.Frame(40).key_held);
}

}  // namespace
}  // namespace mc::test
