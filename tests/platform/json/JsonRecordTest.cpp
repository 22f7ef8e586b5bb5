// Strict record reading and writing: a table of good and bad documents, limits, defaults and round trips.
#include "platform/json/JsonRecord.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/json/JsonMember.h"
#include "platform/json/JsonParse.h"

namespace mc {
namespace {

using ::testing::HasSubstr;

// Checks how JSON text is read into a plain struct and written back, driven by a table that ties
// member names to struct fields. ReadRecord parses the text, checks each known member's type and
// range, and changes the record only if the whole document is good; WriteRecord goes the other way
// through the same table. Members absent from the text keep the struct's defaults, which is why
// each field here starts with a recognisable value. The last test covers ReadMember, which reads
// single values with bounds.
struct ServerGameDataLike {
  int TimeToForceDisplayAd = 40;
  float PlayerHealth = 1000;
  double Ratio = 0.5;
  std::int64_t Stamp = 7;
  std::string QuestOrder = "a,b";
  bool Flag = false;
  std::vector<int> Order{1, 2};
  std::vector<float> Speeds{1.5f};
  std::vector<std::string> Names{"x"};

  // Compares every field, so one check can show that a failed read changed nothing and that a
  // round trip lost nothing.
  bool operator==(const ServerGameDataLike&) const = default;
};

// Used for both reading and writing. A field added to the struct needs a row here too: without it,
// its JSON member would be treated as unknown and the field would not be written.
const JsonFields<ServerGameDataLike> kFields{
    {"TimeToForceDisplayAd", &ServerGameDataLike::TimeToForceDisplayAd},
    {"PlayerHealth", &ServerGameDataLike::PlayerHealth},
    {"Ratio", &ServerGameDataLike::Ratio},
    {"Stamp", &ServerGameDataLike::Stamp},
    {"QuestOrder", &ServerGameDataLike::QuestOrder},
    {"Flag", &ServerGameDataLike::Flag},
    {"Order", &ServerGameDataLike::Order},
    {"Speeds", &ServerGameDataLike::Speeds},
    {"Names", &ServerGameDataLike::Names},
};

// Nested(2) gives "[[]]", an array nest exactly depth levels deep.
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// label names the failing row in the test output, and text is the whole document given to the
// reader.
struct BadCase {
  const char* label;
  std::string text;
  const char* error_fragment;  // the message must say what and where
};

// Each row breaks one rule. The range rows sit right at the edge: 2147483648 is one above the
// largest int and 9223372036854775808 one above the largest int64. 1e39 fits a double but not a
// float, so it fails at its member, while 1e400 does not even fit a double and fails as malformed.
// The object around Nested(64) makes 65 levels, one more than allowed.
TEST(JsonRecordTest, BadDocumentsFailWithMessageAndLeaveRecordUnchanged) {
  const std::vector<BadCase> cases = {
      {"string for int", R"({"TimeToForceDisplayAd": "40"})", "member 'TimeToForceDisplayAd': expected an integer"},
      {"fractional int", R"({"TimeToForceDisplayAd": 3.5})",
       "member 'TimeToForceDisplayAd': expected an integer, found 3.5"},
      {"huge float for int", R"({"TimeToForceDisplayAd": 1e20})", "outside the int range"},
      {"int just above range", R"({"TimeToForceDisplayAd": 2147483648})", "outside the int range"},
      {"int just below range", R"({"TimeToForceDisplayAd": -2147483649})", "outside the int range"},
      {"float-typed int just above range", R"({"TimeToForceDisplayAd": 2147483648.0})", "outside the int range"},
      {"unsigned above int64", R"({"Stamp": 9223372036854775808})", "member 'Stamp'"},
      {"bool for int", R"({"TimeToForceDisplayAd": true})", "found a boolean"},
      {"null for int", R"({"TimeToForceDisplayAd": null})", "found null"},
      {"float overflow", R"({"PlayerHealth": 1e39})", "member 'PlayerHealth': 1e+39 is outside the float range"},
      {"string for float", R"({"PlayerHealth": "1000"})", "member 'PlayerHealth': expected a number"},
      {"number for bool", R"({"Flag": 1})", "member 'Flag': expected true or false"},
      {"number for string", R"({"QuestOrder": 12})", "member 'QuestOrder': expected a string"},
      {"object for string", R"({"QuestOrder": {}})", "found an object"},
      {"scalar for vector", R"({"Order": 5})", "member 'Order': expected an array"},
      {"bad vector element", R"({"Order": [1, 2, "3"]})", "member 'Order': element 2: expected an integer"},
      {"fractional vector element", R"({"Order": [0.5]})", "element 0"},
      {"float vector overflow", R"({"Speeds": [1, 1e300]})", "member 'Speeds': element 1"},
      {"string vector with number", R"({"Names": ["a", 1]})", "member 'Names': element 1: expected a string"},
      {"good member then bad one", R"({"TimeToForceDisplayAd": 5, "Flag": "yes"})", "member 'Flag'"},
      {"array top level", "[1, 2]", "top level must be an object, found an array"},
      {"string top level", R"("text")", "found a string"},
      {"null top level", "null", "found null"},
      {"empty text", "", "malformed JSON (byte 1)"},
      {"truncated", R"({"TimeToForceDisplayAd": 4)", "malformed JSON"},
      {"trailing text", R"({} {})", "malformed JSON"},
      {"comment", "{/* x */}", "malformed JSON"},
      {"NaN literal", R"({"PlayerHealth": NaN})", "malformed JSON"},
      {"number overflow", R"({"Ratio": 1e400})", "malformed JSON"},
      {"invalid UTF-8", "{\"QuestOrder\": \"\xff\"}", "ill-formed UTF-8"},
      {"too deep inside an unknown member", "{\"Later\": " + Nested(64) + "}", "nesting deeper than 64"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.label);
    ServerGameDataLike record;
    record.TimeToForceDisplayAd = 99;  // not the default, so "unchanged" is not confused with "reset"
    // Taken after the 99 is set, so the comparison also catches a partial read. In the row with a
    // good member before a bad one, the 5 must not be left in the record.
    const ServerGameDataLike before = record;
    JsonResult result = ReadRecord(c.text, record, kFields);
    EXPECT_FALSE(result.ok);
    // Matches a fragment rather than the full text, so other wording around it may change without
    // breaking the test.
    EXPECT_THAT(result.error, HasSubstr(c.error_fragment));
    // Messages go to logs and traces: no raw bytes from the document.
    for (unsigned char ch : result.error) EXPECT_TRUE(ch >= 0x20 && ch < 0x7f) << result.error;
    EXPECT_EQ(record, before);
  }
}

// Members without a row in the table are skipped whole, even with nested arrays, objects and nulls
// inside, so an older reader accepts data from a newer writer.
TEST(JsonRecordTest, GoodDocumentsSetNamedMembersAndKeepTheRest) {
  ServerGameDataLike record;
  JsonResult result = ReadRecord(
      R"({"TimeToForceDisplayAd": 12, "PlayerHealth": 250.5, "QuestOrder": "q\u00e9", "Flag": true,
          "Order": [3, -1], "NewerServerField": {"deep": [1, {"x": null}]}, "Stamp": 9223372036854775807})",
      record, kFields);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(record.TimeToForceDisplayAd, 12);
  EXPECT_FLOAT_EQ(record.PlayerHealth, 250.5f);
  EXPECT_EQ(record.QuestOrder, "q\xc3\xa9");
  EXPECT_TRUE(record.Flag);
  EXPECT_EQ(record.Order, (std::vector<int>{3, -1}));
  // A detour through double would not keep this value: the nearest double is one higher and no
  // longer fits.
  EXPECT_EQ(record.Stamp, INT64_MAX);
  // Not in the text: defaults stay.
  EXPECT_DOUBLE_EQ(record.Ratio, 0.5);
  EXPECT_EQ(record.Speeds, (std::vector<float>{1.5f}));
  EXPECT_EQ(record.Names, (std::vector<std::string>{"x"}));
}

TEST(JsonRecordTest, NumberEdgesThatFitAreAccepted) {
  struct Case {
    const char* text;
    int expected;
  };
  for (const Case& c : std::vector<Case>{{R"({"TimeToForceDisplayAd": 40.0})", 40},
                                         {R"({"TimeToForceDisplayAd": 2147483647})", 2147483647},
                                         {R"({"TimeToForceDisplayAd": -2147483648})", INT32_MIN},
                                         {R"({"TimeToForceDisplayAd": -2.147483648e9})", INT32_MIN},
                                         {R"({"TimeToForceDisplayAd": -0.0})", 0}}) {
    SCOPED_TRACE(c.text);
    ServerGameDataLike record;
    ASSERT_TRUE(ReadRecord(c.text, record, kFields).ok);
    EXPECT_EQ(record.TimeToForceDisplayAd, c.expected);
  }
  ServerGameDataLike record;
  // A whole number is fine for a float member, and 1e300 is fine for a double. The empty array
  // replaces the default {1.5}; it does not mean "keep".
  ASSERT_TRUE(ReadRecord(R"({"PlayerHealth": 7, "Ratio": 1e300, "Speeds": []})", record, kFields).ok);
  EXPECT_EQ(record.PlayerHealth, 7.0f);
  EXPECT_EQ(record.Ratio, 1e300);
  EXPECT_TRUE(record.Speeds.empty());
}

TEST(JsonRecordTest, EmptyObjectKeepsEveryDefault) {
  ServerGameDataLike record;
  ASSERT_TRUE(ReadRecord("  {}\n", record, kFields).ok);
  EXPECT_EQ(record, ServerGameDataLike{});
}

// Text of exactly max_bytes passes and one byte less in the limit refuses it.
TEST(JsonRecordTest, SizeAndDepthLimitsAreInclusive) {
  ServerGameDataLike record;
  const std::string padded = R"({"QuestOrder": "abc"})";
  JsonLimits limits;
  limits.max_bytes = padded.size();
  EXPECT_TRUE(ReadRecord(padded, record, kFields, limits).ok);
  limits.max_bytes = padded.size() - 1;
  JsonResult over = ReadRecord(padded, record, kFields, limits);
  EXPECT_FALSE(over.ok);
  EXPECT_THAT(over.error, HasSubstr("over the limit"));

  // The default limit refuses a document just over 1 MiB before parsing it.
  std::string big = R"({"QuestOrder": ")" + std::string(1024 * 1024, 'a') + "\"}";
  EXPECT_THAT(ReadRecord(big, record, kFields).error, HasSubstr("over the limit of 1048576"));

  limits = JsonLimits{};
  limits.max_depth = 4;
  // The outer object counts as a level: 1 + 3 = 4 just fits, 1 + 4 = 5 does not.
  EXPECT_TRUE(ReadRecord("{\"x\": " + Nested(3) + "}", record, kFields, limits).ok);
  EXPECT_FALSE(ReadRecord("{\"x\": " + Nested(4) + "}", record, kFields, limits).ok);
  // Brackets inside strings (escaped quotes included) are text, not nesting.
  EXPECT_TRUE(ReadRecord(R"({"QuestOrder": "\"[[[[[[{{{{{"})", record, kFields, limits).ok);
  EXPECT_EQ(record.QuestOrder, "\"[[[[[[{{{{{");
}

// Picks values that are easily lost on the way: a double that needs all its digits, the smallest
// int64, control characters, a euro sign and floats near both ends of the range.
TEST(JsonRecordTest, WriteThenReadRoundTrips) {
  ServerGameDataLike written;
  written.TimeToForceDisplayAd = -17;
  written.PlayerHealth = 0.1f;
  written.Ratio = 1.0 / 3.0;
  written.Stamp = INT64_MIN;
  // The NUL is appended as a one-character string, because inside the literal it would end the
  // text early.
  written.QuestOrder = "quote \" backslash \\ newline \n tab \t nul " + std::string(1, '\0') + " \xe2\x82\xac";
  written.Flag = true;
  // Empty on purpose: the reader starts with {1, 2}, so the written array must replace that
  // default.
  written.Order = {};
  written.Speeds = {-2.25f, 3.4e38f, 1e-30f};
  written.Names = {"", "two words"};

  const std::string text = WriteRecord(written, kFields);
  // Widened to double, 0.1f would print as 0.10000000149011612.
  EXPECT_THAT(text, HasSubstr(R"("PlayerHealth":0.1,)"));  // shortest float form, not the widened double
  EXPECT_THAT(text, HasSubstr(R"("TimeToForceDisplayAd":-17)"));

  ServerGameDataLike read;
  JsonResult result = ReadRecord(text, read, kFields);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(read, written);

  ServerGameDataLike indented;
  // Indentation is layout only, so the indented text must give the same record.
  ASSERT_TRUE(ReadRecord(WriteRecord(written, kFields, 2), indented, kFields).ok);
  EXPECT_EQ(indented, written);
}

// JSON has no infinity, so it is written as null, and the byte that is not valid UTF-8 becomes the
// replacement character U+FFFD, the bytes EF BF BD. The output therefore still parses.
TEST(JsonRecordTest, UnwritableValuesStillGiveValidJson) {
  ServerGameDataLike record;
  record.PlayerHealth = std::numeric_limits<float>::infinity();
  record.QuestOrder = "bad \xff byte";
  const std::string text = WriteRecord(record, kFields);
  nlohmann::json parsed;
  ASSERT_TRUE(ParseJson(text, parsed).ok) << text;
  EXPECT_TRUE(parsed["PlayerHealth"].is_null());
  EXPECT_EQ(parsed["QuestOrder"], "bad \xef\xbf\xbd byte");
  // Reading it back refuses the null, so the reader keeps its own value rather than a garbage one.
  ServerGameDataLike reader;
  EXPECT_FALSE(ReadRecord(text, reader, kFields).ok);
  EXPECT_EQ(reader, ServerGameDataLike{});
}

// Reads a record out of a part of a document that is already parsed, with the same checks as for
// text.
TEST(JsonRecordTest, ReadsRecordNestedInParsedDocument) {
  nlohmann::json document;
  ASSERT_TRUE(ParseJsonObject(R"({"game": {"Flag": true}, "bad": {"Flag": 0}, "list": []})", document).ok);
  ServerGameDataLike record;
  EXPECT_TRUE(ReadRecordFromValue(document["game"], record, kFields).ok);
  EXPECT_TRUE(record.Flag);
  EXPECT_THAT(ReadRecordFromValue(document["bad"], record, kFields).error, HasSubstr("member 'Flag'"));
  EXPECT_THAT(ReadRecordFromValue(document["list"], record, kFields).error, HasSubstr("found an array"));
  // Both failed reads left the true from the first one in place; the 0 in "bad" was not taken as
  // false.
  EXPECT_TRUE(record.Flag);
}

// ReadMember changes its target only on success, so the caller's default survives a wrong type, a
// value out of range or text that is too long.
TEST(JsonMemberTest, SettingsMembersAreTypeAndRangeChecked) {
  nlohmann::json settings;
  ASSERT_TRUE(ParseJsonObject(
                  R"({"volume": 0.5, "loud": 3.0, "fps": 60, "fpsText": "60", "vsync": true, "name": "abcdef"})",
                  settings)
                  .ok);
  float volume = 1.0f;
  EXPECT_TRUE(ReadMember(settings, "volume", volume, 0.0f, 1.0f).ok);
  EXPECT_EQ(volume, 0.5f);
  EXPECT_THAT(ReadMember(settings, "loud", volume, 0.0f, 1.0f).error, HasSubstr("member 'loud': 3 is outside [0, 1]"));
  EXPECT_EQ(volume, 0.5f);

  int fps = 30;
  // 60 is above the upper bound of 59, so the read fails and fps keeps its 30.
  EXPECT_FALSE(ReadMember(settings, "fps", fps, 1, 59).ok);
  EXPECT_EQ(fps, 30);
  EXPECT_THAT(ReadMember(settings, "fpsText", fps).error, HasSubstr("expected an integer"));
  // An absent member is no error: the call succeeds and the default stays.
  EXPECT_TRUE(ReadMember(settings, "missing", fps).ok);
  EXPECT_EQ(fps, 30);
  EXPECT_TRUE(ReadMember(settings, "fps", fps, 1, 240).ok);
  EXPECT_EQ(fps, 60);

  bool vsync = false;
  EXPECT_TRUE(ReadMember(settings, "vsync", vsync).ok);
  EXPECT_TRUE(vsync);
  // A number is not taken as a boolean, not even a nonzero one.
  EXPECT_FALSE(ReadMember(settings, "fps", vsync).ok);

  std::string name = "default";
  // The length limit is inclusive: the six characters of "abcdef" fail with 5 and pass with 6.
  EXPECT_THAT(ReadMember(settings, "name", name, 5).error, HasSubstr("longer than 5"));
  EXPECT_EQ(name, "default");
  EXPECT_TRUE(ReadMember(settings, "name", name, 6).ok);
  EXPECT_EQ(name, "abcdef");

  // The container here is the number 60, not an object. That is an error, unlike an object that
  // simply lacks the member.
  EXPECT_FALSE(ReadMember(settings["fps"], "x", fps).ok);
}

}  // namespace
}  // namespace mc
