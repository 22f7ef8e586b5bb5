// The --settings file: a JSON object of string, number and bool values, flattened to "a.b" keys.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace mc {

class Settings;

using SettingsMap = std::map<std::string, std::string>;

// Nested objects become dotted keys; numbers keep their JSON spelling, bools read "true"/"false".
// Anything else (arrays, null, a top level that is not an object, two spellings of one key) is an error.
// Nesting deeper than kMaxSettingsDepth is refused, with the line where it happens.
inline constexpr int kMaxSettingsDepth = 32;
std::optional<SettingsMap> ParseSettingsJson(const std::string& text, std::string& error);
std::optional<SettingsMap> ParseSettingsJson(const std::string& text, std::string& error, int& line);

// Reads and parses the file; the error names the file.
std::optional<SettingsMap> LoadSettingsFile(const std::string& path, std::string& error);

void ApplySettings(const SettingsMap& values, Settings& settings);

}  // namespace mc
