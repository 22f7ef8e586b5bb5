// Settings files: flattening into dotted keys, and the errors that stop a run before it starts.
#include "app/SettingsFile.h"

#include <gtest/gtest.h>

#include "platform/runtime/Registries.h"
#include "tests/app/TempDir.h"

namespace mc {
namespace {

// Nested names are joined with dots, and every value becomes a string, whatever its JSON type.
TEST(AppSettingsFile, FlattensNestedObjectsAndSpellsValues) {
  std::string error;
  auto values = ParseSettingsJson(R"({
    "ads": {"unit": "banner-1", "retry": {"count": 3, "delay": 0.5}},
    "analytics.enabled": false,
    "big": 12345678901,
    "neg": -2,
    "name": "",
    "empty": {}
  })",
                                  error);
  ASSERT_TRUE(values) << error;
  // An object without members leaves no key at all, while an empty string keeps its key. The
  // number 12345678901 doesn't fit in 32 bits and must come out digit for digit. A name that
  // already contains a dot is taken as it stands.
  const SettingsMap expected = {
      {"ads.unit", "banner-1"}, {"ads.retry.count", "3"}, {"ads.retry.delay", "0.5"},
      {"analytics.enabled", "false"}, {"big", "12345678901"}, {"neg", "-2"}, {"name", ""},
  };
  EXPECT_EQ(*values, expected);
}

TEST(AppSettingsFile, RejectsWhatIsNotAFlatValue) {
  struct Case {
    const char* json;
    const char* fragment;
  };
  // Valid JSON can still be refused. The top level must be an object, and lists and nulls have no
  // flat spelling; the error gives their dotted path, such as a.gone. In the last row the literal
  // name a.b and the nested a, b flatten to the same key, which is an error rather than a silent
  // overwrite.
  const Case cases[] = {
      {R"({"a": 1,})", "malformed JSON"},
      {R"({"a": )", "malformed JSON"},
      {"", "malformed JSON"},
      // Found by fuzzing: a number too large for a double once escaped as an uncaught exception.
      {R"({"volume": 3e333})", "malformed JSON"},
      {R"([1, 2])", "top level"},
      {R"("text")", "top level"},
      {R"({"list": [1, 2]})", "list"},
      {R"({"a": {"gone": null}})", "a.gone"},
      {R"({"a.b": 1, "a": {"b": 2}})", "a.b is given twice"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseSettingsJson(c.json, error)) << c.json;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << c.json << " -> " << error;
  }
}

TEST(AppSettingsFile, FileErrorsNameTheFile) {
  test::TempDir tmp;
  std::string error;
  EXPECT_FALSE(LoadSettingsFile(tmp / "missing.json", error));
  EXPECT_NE(error.find(tmp / "missing.json"), std::string::npos) << error;

  // The newline puts the bad word on the second line, which the error has to name.
  std::string bad = tmp.Write("bad.json", "{\"a\": \n  oops}");
  EXPECT_FALSE(LoadSettingsFile(bad, error));
  EXPECT_EQ(error.rfind(bad + ": malformed JSON", 0), 0u) << error;
  EXPECT_NE(error.find("line 2"), std::string::npos) << error;
}

// Ten thousand levels once overflowed the stack while flattening; now the file and the line are named.
TEST(AppSettingsFile, DeepNestingIsRefusedWithTheFileAndLine) {
  test::TempDir tmp;
  std::string deep = "{\n\"a\": {\n\"b\": ";
  for (int i = 0; i < 10000; ++i) deep += "{\"x\": ";
  deep += "1";
  for (int i = 0; i < 10000; ++i) deep += "}";
  deep += "}}\n";
  const std::string path = tmp.Write("deep.json", deep);
  std::string error;
  EXPECT_FALSE(LoadSettingsFile(path, error));
  // Messages are cut to 200 characters, so an error that did echo the file would not flood the
  // test output.
  EXPECT_EQ(error.rfind(path + ":3: ", 0), 0u) << error.substr(0, 200);
  EXPECT_NE(error.find("nesting deeper than"), std::string::npos) << error.substr(0, 200);

  // Nesting within the limit still flattens.
  std::string fine;
  // These kMaxSettingsDepth - 1 wrappers and the innermost object make exactly kMaxSettingsDepth
  // levels, so the limit itself is still allowed.
  for (int i = 0; i < kMaxSettingsDepth - 1; ++i) fine += "{\"k\": ";
  fine += "{\"v\": 2}";
  for (int i = 0; i < kMaxSettingsDepth - 1; ++i) fine += "}";
  auto values = ParseSettingsJson(fine, error);
  ASSERT_TRUE(values) << error;
  // Only the leaf yields an entry; the levels above it just lengthen its key.
  EXPECT_EQ(values->size(), 1u);
}

TEST(AppSettingsFile, LoadedValuesReachTheSettings) {
  test::TempDir tmp;
  std::string error;
  auto values = LoadSettingsFile(tmp.Write("s.json", R"({"net": {"base": "http://127.0.0.1:9"}, "volume": 0.25})"),
                                 error);
  ASSERT_TRUE(values) << error;
  Settings settings;
  // A key the file doesn't mention must survive: ApplySettings adds to the settings instead of
  // replacing them.
  settings.Set("kept", "yes");
  ApplySettings(*values, settings);
  EXPECT_EQ(settings.GetString("net.base"), "http://127.0.0.1:9");
  EXPECT_EQ(settings.GetString("volume"), "0.25");
  EXPECT_EQ(settings.GetString("kept"), "yes");
}

}  // namespace
}  // namespace mc
