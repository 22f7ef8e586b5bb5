// Range-checked member reads for settings files.
#include "platform/json/JsonMember.h"

#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/json/JsonValue.h"

namespace mc {
namespace {

// Reads one named member of a JSON object into a typed variable, subject to limits. Each public
// overload supplies its limit test to ReadChecked, which does the lookup, conversion and error
// wording for all of them. The caller's variable is written only after every test has passed.
template <class V>
std::string Text(V v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

// Looks the member up and converts it; `check` adds the caller's limits on the converted value.
template <class V, class Check>
JsonResult ReadChecked(const nlohmann::json& object, std::string_view name, V& value, Check check) {
  if (!object.is_object()) {
    return JsonResult::Fail(std::string("expected an object holding '") + std::string(name) + "', found " +
                            JsonKindName(object));
  }
  auto it = object.find(name);
  // An absent member counts as success, so the caller's default stands.
  if (it == object.end()) return JsonResult::Ok();
  V converted{};
  std::string error;
  // The order matters: check runs only on a value that converted, and whichever step fails leaves
  // its reason in error.
  if (!JsonToValue(*it, converted, error) || !check(converted, error)) {
    return JsonResult::Fail("member '" + std::string(name) + "': " + error);
  }
  value = std::move(converted);
  return JsonResult::Ok();
}

template <class V>
JsonResult ReadInRange(const nlohmann::json& object, std::string_view name, V& value, V min, V max) {
  return ReadChecked(object, name, value, [&](const V& v, std::string& error) {
    // Both bounds are inclusive, and NaN fails because its comparisons are false. Reading 12 into
    // a member "volume" limited to 0..10 gives "member 'volume': 12 is outside [0, 10]".
    if (v >= min && v <= max) return true;
    error = Text(v) + " is outside [" + Text(min) + ", " + Text(max) + "]";
    return false;
  });
}

}  // namespace

JsonResult ReadMember(const nlohmann::json& object, std::string_view name, int& value, int min, int max) {
  return ReadInRange(object, name, value, min, max);
}

JsonResult ReadMember(const nlohmann::json& object, std::string_view name, float& value, float min, float max) {
  return ReadInRange(object, name, value, min, max);
}

JsonResult ReadMember(const nlohmann::json& object, std::string_view name, double& value, double min,
                      double max) {
  return ReadInRange(object, name, value, min, max);
}

JsonResult ReadMember(const nlohmann::json& object, std::string_view name, bool& value) {
  // Both bool values are acceptable, so only the conversion can fail.
  return ReadChecked(object, name, value, [](const bool&, std::string&) { return true; });
}

JsonResult ReadMember(const nlohmann::json& object, std::string_view name, std::string& value,
                      std::size_t max_length) {
  return ReadChecked(object, name, value, [&](const std::string& v, std::string& error) {
    if (v.size() <= max_length) return true;
    error = "string of " + std::to_string(v.size()) + " bytes is longer than " + std::to_string(max_length);
    return false;
  });
}

}  // namespace mc
