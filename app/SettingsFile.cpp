// Settings file reading and flattening.
#include "app/SettingsFile.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/runtime/Registries.h"

namespace mc {

namespace {

using nlohmann::json;

bool Flatten(const json& object, const std::string& prefix, SettingsMap& out, std::string& error) {
  for (auto it = object.begin(); it != object.end(); ++it) {
    const std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
    const json& value = it.value();
    std::string text;
    switch (value.type()) {
      case json::value_t::object:
        if (!Flatten(value, key, out, error)) return false;
        continue;
      case json::value_t::string: text = value.get<std::string>(); break;
      case json::value_t::boolean: text = value.get<bool>() ? "true" : "false"; break;
      case json::value_t::number_integer:
      case json::value_t::number_unsigned:
      case json::value_t::number_float: text = value.dump(); break;
      default:
        error = "setting " + key + " is " + std::string(value.type_name()) +
                "; only strings, numbers, bools and objects are allowed";
        return false;
    }
    // {"a.b": 1, "a": {"b": 2}} would otherwise keep whichever came last.
    if (!out.emplace(key, std::move(text)).second) {
      error = "setting " + key + " is given twice";
      return false;
    }
  }
  return true;
}

}  // namespace

std::optional<SettingsMap> ParseSettingsJson(const std::string& text, std::string& error) {
  json root;
  try {
    root = json::parse(text);
  } catch (const json::parse_error& e) {
    error = std::string("malformed JSON: ") + e.what();
    return std::nullopt;
  }
  if (!root.is_object()) {
    error = std::string("expected a JSON object at the top level, found ") + root.type_name();
    return std::nullopt;
  }
  SettingsMap out;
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
  auto values = ParseSettingsJson(text.str(), error);
  if (!values) error = path + ": " + error;
  return values;
}

void ApplySettings(const SettingsMap& values, Settings& settings) {
  for (const auto& [key, value] : values) settings.Set(key, value);
}

}  // namespace mc
