// Settings file reading and flattening.
#include "app/SettingsFile.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/json/JsonParse.h"
#include "platform/runtime/QuotedInput.h"
#include "platform/runtime/Registries.h"

namespace mc {

namespace {

using nlohmann::json;

// Reads a JSON settings file into a flat map of text values and hands them to Settings.
// LoadSettingsFile passes the file's text to ParseSettingsJson, which bounds and checks it before
// Flatten walks the tree, joining keys with dots. Failures travel back as an empty optional plus
// an error text, and ApplySettings is a separate step, so a rejected file changes no setting.
bool Flatten(const json& object, const std::string& prefix, SettingsMap& out, std::string& error) {
  for (auto it = object.begin(); it != object.end(); ++it) {
    const std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
    const json& value = it.value();
    std::string text;
    switch (value.type()) {
      case json::value_t::object:
        if (!Flatten(value, key, out, error)) return false;
        // An object gets no entry of its own, only its members do, so {"a": {}} adds nothing.
        continue;
      case json::value_t::string: text = value.get<std::string>(); break;
      case json::value_t::boolean: text = value.get<bool>() ? "true" : "false"; break;
      case json::value_t::number_integer:
      case json::value_t::number_unsigned:
      // dump() writes the parsed number, not the source text: 1.50 comes out as "1.5".
      case json::value_t::number_float: text = value.dump(); break;
      default:
        error = "setting " + ShortenInput(key) + " is " + std::string(value.type_name()) +
                "; only strings, numbers, bools and objects are allowed";
        return false;
    }
    // {"a.b": 1, "a": {"b": 2}} would otherwise keep whichever came last.
    if (!out.emplace(key, std::move(text)).second) {
      error = "setting " + ShortenInput(key) + " is given twice";
      return false;
    }
  }
  return true;
}

}  // namespace

std::optional<SettingsMap> ParseSettingsJson(const std::string& text, std::string& error) {
  int line = 0;
  return ParseSettingsJson(text, error, line);
}

std::optional<SettingsMap> ParseSettingsJson(const std::string& text, std::string& error, int& line) {
  // Zero means that no line is known; LoadSettingsFile then leaves the number out.
  line = 0;
  json root;
  // The shared reader bounds size and nesting (flattening recurses once per level) and never throws.
  JsonLimits limits;
  limits.max_depth = kMaxSettingsDepth;
  JsonResult parsed = ParseJson(text, root, limits);
  if (!parsed.ok) {
    error = parsed.error;
    // This depends on the wording of the parser's message: if that changes, depth errors lose
    // their line number.
    if (parsed.error.find("nesting deeper") != std::string::npos) line = parsed.line;
    return std::nullopt;
  }
  // Flatten calls it.key(), which throws for anything but an object, so a top-level [1] has to
  // stop here.
  if (!root.is_object()) {
    error = std::string("expected a JSON object at the top level, found ") + root.type_name();
    return std::nullopt;
  }
  SettingsMap out;
  // On failure the entries gathered so far are dropped with the local map.
  if (!Flatten(root, "", out, error)) return std::nullopt;
  return out;
}

std::optional<SettingsMap> LoadSettingsFile(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot open settings file";
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  int line = 0;
  auto values = ParseSettingsJson(text.str(), error, line);
  if (!values) error = path + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + error;
  return values;
}

void ApplySettings(const SettingsMap& values, Settings& settings) {
  for (const auto& [key, value] : values) settings.Set(key, value);
}

}  // namespace mc
