// Script parsing: every command's form, comments, the order of commands and the errors with line numbers.
#include "app/Script.h"

#include <gtest/gtest.h>

#include "tests/app/TempDir.h"

namespace mc {
namespace {

using Kind = ScriptCommand::Kind;

// Each line is parsed as a whole script of its own, and all fields are compared, including those
// the command doesn't use. Those must keep their defaults (empty, 0 or false), so a value leaking
// into the wrong field fails too.
TEST(AppScript, ParsesEveryCommand) {
  struct Case {
    const char* line;
    double time;
    Kind kind;
    const char* name;
    std::vector<std::string> args;
    float value;
    bool down;
  };
  // The later rows pin the splitting rules. A # inside a word belongs to it (a#b), while one after
  // a space starts a comment. Tabs and outer spaces separate words like a single space, and a
  // trailing carriage return is ignored, so files with Windows line ends parse alike.
  const Case cases[] = {
      {"0 press Jump", 0.0, Kind::Press, "Jump", {}, 0.0f, false},
      {"1.5 release Jump", 1.5, Kind::Release, "Jump", {}, 0.0f, false},
      {"2 axis Horizontal -0.75", 2.0, Kind::Axis, "Horizontal", {}, -0.75f, false},
      {"2 axis Vertical 1e-1", 2.0, Kind::Axis, "Vertical", {}, 0.1f, false},
      {"3 key W down", 3.0, Kind::Key, "W", {}, 0.0f, true},
      {"3 key W up", 3.0, Kind::Key, "W", {}, 0.0f, false},
      {"4 click PlayButton", 4.0, Kind::Click, "PlayButton", {}, 0.0f, false},
      {"5 cmd damage 50", 5.0, Kind::Cmd, "damage", {"50"}, 0.0f, false},
      {"5 cmd reset", 5.0, Kind::Cmd, "reset", {}, 0.0f, false},
      {"5 cmd tag a#b c", 5.0, Kind::Cmd, "tag", {"a#b", "c"}, 0.0f, false},
      {"6 screenshot out/shot.png", 6.0, Kind::Screenshot, "out/shot.png", {}, 0.0f, false},
      {"  7\tquit  ", 7.0, Kind::Quit, "", {}, 0.0f, false},
      {"8 press Fire # hold it", 8.0, Kind::Press, "Fire", {}, 0.0f, false},
      {"9 quit\r", 9.0, Kind::Quit, "", {}, 0.0f, false},
  };
  for (const Case& c : cases) {
    ScriptParseResult r = ParseScript(c.line);
    // Asserted, like the count below, so that commands[0] is never read from an empty list. The
    // reason is streamed only when the check fails, that is, when there is an error to read it
    // from.
    ASSERT_FALSE(r.error) << c.line << ": " << r.error->reason;
    ASSERT_EQ(r.commands.size(), 1u) << c.line;
    const ScriptCommand& cmd = r.commands[0];
    EXPECT_DOUBLE_EQ(cmd.time, c.time) << c.line;
    EXPECT_EQ(cmd.kind, c.kind) << c.line;
    EXPECT_EQ(cmd.name, c.name) << c.line;
    EXPECT_EQ(cmd.args, c.args) << c.line;
    EXPECT_FLOAT_EQ(cmd.value, c.value) << c.line;
    EXPECT_EQ(cmd.down, c.down) << c.line;
    EXPECT_EQ(cmd.line, 1) << c.line;
  }
}

// Line numbers count lines of the text, not commands. The comment, the empty line and the line of
// spaces take 1 to 3 and the indented comment takes 5, so the two commands report 4 and 6.
TEST(AppScript, CommentsAndBlankLinesAreSkippedButCounted) {
  ScriptParseResult r = ParseScript("# a replay\n\n   \n0 press Jump\n  # indented comment\n1 quit # done\n");
  ASSERT_FALSE(r.error) << r.error->reason;
  ASSERT_EQ(r.commands.size(), 2u);
  EXPECT_EQ(r.commands[0].line, 4);
  EXPECT_EQ(r.commands[1].line, 6);
  EXPECT_TRUE(ParseScript("").commands.empty());
}

TEST(AppScript, CommandsAreSortedByTimeKeepingFileOrderForTies) {
  ScriptParseResult r = ParseScript(
      "2 press C\n"
      "0.5 press A\n"
      "2 release C\n"
      "0.5 release A\n"
      "1 quit\n");
  ASSERT_FALSE(r.error);
  // Each command keeps the line it was read from, so the list of lines shows the new order
  // directly.
  std::vector<int> lines;
  for (const ScriptCommand& c : r.commands) lines.push_back(c.line);
  EXPECT_EQ(lines, (std::vector<int>{2, 4, 5, 1, 3}));
}

// Every kind of mistake must stop the whole parse with one error that names the line and quotes
// the offending word.
TEST(AppScript, BadLinesReportTheirLineAndReason) {
  struct Case {
    const char* line;
    const char* fragment;
  };
  // Times must be complete, finite numbers from 0 up: 1s has text left over, and nan and inf are
  // refused although number parsers often accept them. Command words are case-sensitive. An axis
  // value is limited to -1..1, so 1e9 is a readable number and still an error. Quotes must close,
  // and a space has to follow the closing one.
  const Case cases[] = {
      {"abc press Jump", "bad time 'abc'"},
      {"1s press Jump", "bad time '1s'"},
      {"nan press Jump", "bad time"},
      {"inf press Jump", "bad time"},
      {"-1 press Jump", "negative time"},
      {"3", "missing command"},
      {"3 # only a time", "missing command"},
      {"1 jump", "unknown command 'jump'"},
      {"1 Press Jump", "unknown command 'Press'"},
      {"1 press", "missing argument; expected press NAME"},
      {"1 press Jump Fire", "extra argument 'Fire'"},
      {"1 release", "missing argument"},
      {"1 axis Horizontal", "missing argument; expected axis NAME VALUE"},
      {"1 axis Horizontal fast", "axis value 'fast' is not a number"},
      {"1 axis Horizontal 0.5 1", "extra argument '1'"},
      {"1 key W", "missing argument"},
      {"1 key W pressed", "key state must be down or up, not 'pressed'"},
      {"1 click", "missing argument"},
      {"1 click A B", "extra argument 'B'"},
      {"1 cmd", "missing argument; expected cmd NAME"},
      {"1 screenshot", "missing argument"},
      {"1 quit now", "extra argument 'now'"},
      {"1 axis Horizontal 1e9", "axis value '1e9' is outside -1..1"},
      {"1 axis Horizontal -1.5", "outside -1..1"},
      {"1 axis \"Mouse X 0.5", "unterminated quote"},
      {"1 press \"Jump\"x", "text right after a closing quote"},
  };
  for (const Case& c : cases) {
    // Two good lines and a comment first, so the line number has to be counted right.
    std::string text = std::string("0 press Jump\n# comment\n\n0.5 release Jump\n") + c.line + "\n9 quit\n";
    ScriptParseResult r = ParseScript(text);
    ASSERT_TRUE(r.error) << c.line;
    EXPECT_EQ(r.error->line, 5) << c.line;
    EXPECT_NE(r.error->reason.find(c.fragment), std::string::npos) << c.line << " -> " << r.error->reason;
    // The good lines before the bad one are thrown away as well, so a caller never gets half a
    // script.
    EXPECT_TRUE(r.commands.empty()) << c.line;
  }
}

// Quotes group words into one token and are not part of it. "a b" therefore arrives as a single
// argument, and the # after the closing quote and a space still begins a comment.
TEST(AppScript, QuotedNamesMayHoldSpaces) {
  ScriptParseResult r = ParseScript("0 axis \"Mouse X\" -0.5\n1 key \"Left Shift\" down\n2 cmd tag \"a b\" # c\n");
  ASSERT_FALSE(r.error) << r.error->reason;
  ASSERT_EQ(r.commands.size(), 3u);
  EXPECT_EQ(r.commands[0].name, "Mouse X");
  EXPECT_FLOAT_EQ(r.commands[0].value, -0.5f);
  EXPECT_EQ(r.commands[1].name, "Left Shift");
  EXPECT_EQ(r.commands[2].args, std::vector<std::string>{"a b"});
}

// With the input layer's names, a typo in a button, axis or key name is refused with its line.
TEST(AppScript, UnknownInputNamesAreRefusedWithTheirLine) {
  // The check is optional: without a ScriptNames, as in the tests above, any button, axis or key
  // name is accepted. Only buttons and axes are filled in here, yet keys are checked too.
  ScriptNames names;
  names.buttons = {"Jump", "Fire1"};
  names.axes = {"Horizontal", "Mouse X"};
  // These five lines are reused below as the start of each bad script, so the bad line is number
  // 6. The lower-case w passes as a key name.
  const char* good = "0 press Jump\n0 release Fire1\n0 axis \"Mouse X\" 1\n0 key \"Left Shift\" up\n0 key w down\n";
  ScriptParseResult ok = ParseScript(good, &names);
  EXPECT_FALSE(ok.error) << ok.error->reason;
  struct Case {
    const char* line;
    const char* reason;
  };
  // Button and axis names must match in full and in case: jump is not Jump, and Mouse is not
  // accepted as a short form of "Mouse X".
  const Case cases[] = {
      {"1 press Jmup", "unknown button 'Jmup'"},
      {"1 release jump", "unknown button 'jump'"},
      {"1 axis Horizonal 0.5", "unknown axis 'Horizonal'"},
      {"1 axis Mouse 0.5", "unknown axis 'Mouse'"},
      {"1 key Spcae down", "unknown key 'Spcae'"},
  };
  for (const Case& c : cases) {
    ScriptParseResult r = ParseScript(std::string(good) + c.line + "\n", &names);
    ASSERT_TRUE(r.error) << c.line;
    EXPECT_EQ(r.error->line, 6) << c.line;
    // The whole reason is compared, not a fragment, so nothing may be added around the quoted
    // name.
    EXPECT_EQ(r.error->reason, c.reason) << c.line;
  }
}

// A 10 MB token or binary bytes are quoted short and escaped, never echoed whole.
TEST(AppScript, BadInputIsQuotedShortAndEscaped) {
  // 10 * 1024 * 1024 is 10485760, the size the message has to give in place of the full text.
  const std::string huge(10 * 1024 * 1024, 'A');
  ScriptParseResult r = ParseScript("1 " + huge + " x\n");
  ASSERT_TRUE(r.error);
  EXPECT_LT(r.error->reason.size(), 120u);
  EXPECT_NE(r.error->reason.find("(10485760 bytes)"), std::string::npos) << r.error->reason;

  // The same bound on the message holds when the long token stands as an argument instead of the
  // command word.
  r = ParseScript("1 screenshot " + huge + "\n");
  ASSERT_TRUE(r.error);
  EXPECT_LT(r.error->reason.size(), 120u);

  // The length 16 covers the text up to and including the newline, with each escape counting as
  // one byte.
  r = ParseScript(std::string("1 press\x01\x1b[2J\xff x\n", 16));
  ASSERT_TRUE(r.error);
  // Bytes that don't print are spelled as \x and two hex digits, so they reach a terminal or log
  // as plain text. The surplus x is not mentioned, because the unknown command is reported first.
  EXPECT_EQ(r.error->reason, "unknown command 'press\\x01\\x1b[2J\\xff'");
}

TEST(AppScript, FileErrorsReadFileColonLine) {
  test::TempDir tmp;
  std::string error;
  std::string path = tmp.Write("run.txt", "0 press Jump\n1 fly away\n");
  EXPECT_FALSE(LoadScriptFile(path, error));
  EXPECT_EQ(error, path + ":2: unknown command 'fly'");

  EXPECT_FALSE(LoadScriptFile(tmp / "missing.txt", error));
  // rfind with position 0 tests for a prefix. What follows the path is left open, so the wording
  // of the cause may vary.
  EXPECT_EQ(error.rfind(tmp / "missing.txt" + ": ", 0), 0u) << error;

  // The error string still holds the last failure when it is passed in here, so success is judged
  // by the returned value.
  auto commands = LoadScriptFile(tmp.Write("ok.txt", "0 press Jump\n1 quit\n"), error);
  ASSERT_TRUE(commands) << error;
  EXPECT_EQ(commands->size(), 2u);
}

}  // namespace
}  // namespace mc
