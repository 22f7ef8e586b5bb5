// Reading remote texts into ServerGameData: good members, faulty members falling back one by one, bad texts.
#include "frontend/ServerGameData.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/runtime/Log.h"

namespace mc {
namespace {

// A built-in record unlike the struct defaults, so a test can tell "kept the built-in" from "reset".
ServerGameData ServerGameDataBuiltin() {
  // The times, health and difficulty here differ from those in kGoodText, so a member that wrongly
  // kept its built-in value fails the good-text test.
  ServerGameData d;
  d.TimeToForceDisplayAd = 90.0f;
  d.SecretModeTimer = 300;
  d.PlayerHealth = 1500;
  d.EnemyDifficulty = 2;
  d.firstCallTime = 20;
  d.SecondCallTime = 45;
  d.TimeAfterCutSceneSkippable = 4.0f;
  d.TransformationVideoValue = 0;
  // Seven entries, 0 to 6, fill the 0..6 range that the clamping test expects, so the built-in
  // list itself needs no clamping when it is read back.
  d.QuestOrder = {6, 5, 4, 3, 2, 1, 0};
  return d;
}

// SomethingNewer stands for a member the record does not have: the reader must accept the text in
// spite of it and, as the test's last check demands, without a log line.
const char* kGoodText =
    R"({"TimeToForceDisplayAd":150.5,"SecretModeTimer":900,"PlayerHealth":2000,"EnemyDifficulty":3,)"
    R"("firstCallTime":10,"SecondCallTime":70,"TimeAfterCutSceneSkippable":2.5,"TransformationVideoValue":1,)"
    R"("QuestOrder":[1,0,2],"SomethingNewer":true})";

TEST(ServerGameData, AGoodTextReplacesEveryMemberAndIgnoresUnknownOnes) {
  Log log;
  LogCapture capture(log);
  ServerGameData out;
  ASSERT_TRUE(ReadServerGameData(kGoodText, ServerGameDataBuiltin(), out, log));
  EXPECT_FLOAT_EQ(out.TimeToForceDisplayAd, 150.5f);
  EXPECT_EQ(out.SecretModeTimer, 900);
  EXPECT_EQ(out.PlayerHealth, 2000);
  EXPECT_EQ(out.EnemyDifficulty, 3);
  EXPECT_EQ(out.firstCallTime, 10);
  EXPECT_EQ(out.SecondCallTime, 70);
  EXPECT_FLOAT_EQ(out.TimeAfterCutSceneSkippable, 2.5f);
  EXPECT_EQ(out.TransformationVideoValue, 1);
  EXPECT_EQ(out.QuestOrder, (std::vector<int>{1, 0, 2}));
  EXPECT_TRUE(capture.Records().empty());
}

TEST(ServerGameData, TheWrittenBuiltinReadsBackUnchanged) {
  Log log;
  ServerGameData out;
  // The fallback is a default record rather than the built-in one. A member that the writer left
  // out or the reader refused would come back as the struct default and break the comparison
  // below.
  ASSERT_TRUE(ReadServerGameData(ServerGameDataToJson(ServerGameDataBuiltin()), ServerGameData{}, out, log));
  EXPECT_EQ(out, ServerGameDataBuiltin());
}

TEST(ServerGameData, AFaultyMemberKeepsItsBuiltinValueAndIsNamed) {
  struct Case {
    const char* text;
    const char* member;
    const char* why;
  };
  // Each text holds one member only, so the others are missing and fall back as well; that is why
  // the whole record can be compared. The first text gives EnemyDifficulty 2, the built-in value,
  // so equality holds there too. 99999999999 is a whole number but does not fit a 32-bit int.
  const std::vector<Case> cases = {
      {R"({"EnemyDifficulty":2})", "PlayerHealth", "is missing"},
      {R"({"PlayerHealth":"lots"})", "PlayerHealth", "'PlayerHealth'"},
      {R"({"PlayerHealth":12.5})", "PlayerHealth", "'PlayerHealth'"},
      {R"({"PlayerHealth":null})", "PlayerHealth", "'PlayerHealth'"},
      {R"({"PlayerHealth":0})", "PlayerHealth", "must be above 0"},
      {R"({"PlayerHealth":-40})", "PlayerHealth", "must be above 0"},
      {R"({"PlayerHealth":99999999999})", "PlayerHealth", "'PlayerHealth'"},
      {R"({"SecretModeTimer":0})", "SecretModeTimer", "must be above 0"},
      {R"({"firstCallTime":-1})", "firstCallTime", "must be above 0"},
      {R"({"SecondCallTime":0})", "SecondCallTime", "must be above 0"},
      {R"({"TimeToForceDisplayAd":0.0})", "TimeToForceDisplayAd", "must be above 0"},
      {R"({"TimeAfterCutSceneSkippable":-2})", "TimeAfterCutSceneSkippable", "must be above 0"},
      {R"({"TransformationVideoValue":3})", "TransformationVideoValue", "must be 0, 1 or 2"},
      {R"({"QuestOrder":"1,2,3"})", "QuestOrder", "'QuestOrder'"},
      {R"({"QuestOrder":[1,"two"]})", "QuestOrder", "'QuestOrder'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Log log;
    LogCapture capture(log);
    ServerGameData out;
    // The result stays true: a bad member costs only that member, while false is kept for a text
    // that is no JSON object.
    ASSERT_TRUE(ReadServerGameData(c.text, ServerGameDataBuiltin(), out, log));
    EXPECT_EQ(out, ServerGameDataBuiltin());
    // The other missing members may log lines of their own, so one single record must carry the
    // quoted member name, the reason and the fallback together.
    bool named = false;
    for (const LogRecord& r : capture.Records())
      named = named || (r.text.find("'" + std::string(c.member) + "'") != std::string::npos &&
                        r.text.find(c.why) != std::string::npos && r.text.find("built-in") != std::string::npos);
    EXPECT_TRUE(named);
  }
}

TEST(ServerGameData, RemoteQuestIndexesAreClampedIntoTheQuestList) {
  Log log;
  LogCapture capture(log);
  ServerGameData out;
  ASSERT_TRUE(ReadServerGameData(R"({"QuestOrder":[2,9,-1,6]})", ServerGameDataBuiltin(), out, log));
  // Clamping works entry by entry: 9 becomes 6 and -1 becomes 0, while 2 and 6 stay. The list
  // keeps its length and order, and the repeated 6 is allowed.
  EXPECT_EQ(out.QuestOrder, (std::vector<int>{2, 6, 0, 6}));
  EXPECT_TRUE(capture.Contains("QuestOrder: index 9 is outside 0..6"));
  EXPECT_TRUE(capture.Contains("QuestOrder: index -1 is outside 0..6"));
}

TEST(ServerGameData, ATextThatIsNotAJsonObjectLeavesTheRecordAlone) {
  // An array and null are valid JSON but no object, and "{} trailing" starts with a whole object,
  // so the reader must also refuse what follows it.
  for (const char* text : {"", "{", "{\"PlayerHealth\":1200", "[1,2]", "null", "PlayerHealth=1200", "{} trailing"}) {
    SCOPED_TRACE(text);
    Log log;
    LogCapture capture(log);
    ServerGameData out = ServerGameDataBuiltin();
    // 777 marks the caller's own record, so a reader that filled in fallbacks before it noticed
    // the bad text would be caught.
    out.PlayerHealth = 777;
    EXPECT_FALSE(ReadServerGameData(text, ServerGameData{}, out, log));
    EXPECT_EQ(out.PlayerHealth, 777);
    EXPECT_TRUE(capture.Contains("not a JSON object"));
  }
}

}  // namespace
}  // namespace mc
