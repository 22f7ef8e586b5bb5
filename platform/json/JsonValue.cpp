// Strict JSON value conversions: every number is range-checked before any cast, so no conversion is undefined.
#include "platform/json/JsonValue.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include <nlohmann/json.hpp>

namespace mc {
namespace {

using Json = nlohmann::json;

// Converts single JSON values to and from C++ scalars and vectors. On reading, the public
// JsonToValue overloads hand numbers and arrays to the templates and helpers here, which check the
// kind first, then the range, and assign the output last, so a failure leaves it as it was.
// ToVector calls back into JsonToValue for each element, so array elements follow the same rules
// as single values. On writing, ValueToJson does the reverse, and FromVector calls it per element.
// Nothing is shared between calls.
std::string NumberText(const Json& in) { return in.dump(); }

// One template serves int and 64-bit targets. It looks at how the parser stored the number
// (unsigned, signed or floating), because each form needs its own range check before the cast.
template <class Int>
bool ToInteger(const Json& in, Int& out, std::string& error, const char* type_name) {
  constexpr auto kMin = std::numeric_limits<Int>::min();
  constexpr auto kMax = std::numeric_limits<Int>::max();
  auto out_of_range = [&] {
    error = NumberText(in) + " is outside the " + type_name + " range";
    return false;
  };
  // Unsigned is tested first because is_number_integer is also true for unsigned values; a number
  // above the signed 64-bit maximum would turn negative if it were read as signed.
  if (in.is_number_unsigned()) {
    std::uint64_t v = in.get<std::uint64_t>();
    // The comparison is done in 64 bits, before narrowing. For int, 3000000000 is greater than
    // 2147483647, so it is refused and the error quotes the number.
    if (v > static_cast<std::uint64_t>(kMax)) return out_of_range();
    out = static_cast<Int>(v);
    return true;
  }
  if (in.is_number_integer()) {
    std::int64_t v = in.get<std::int64_t>();
    if (v < static_cast<std::int64_t>(kMin) || v > static_cast<std::int64_t>(kMax)) return out_of_range();
    out = static_cast<Int>(v);
    return true;
  }
  // Whole numbers written with a fraction or exponent are stored as floating point but still count
  // as integers: 3.0 and 1e3 give 3 and 1000, while 3.5 is refused.
  if (in.is_number_float()) {
    double v = in.get<double>();
    if (!std::isfinite(v) || std::trunc(v) != v) {
      error = std::string("expected an integer, found ") + NumberText(in);
      return false;
    }
    // Both bounds are exact in double: kMin is -2^n and kMax + 1 is 2^n.
    const double lower = static_cast<double>(kMin);
    // The upper bound is exclusive because the 64-bit maximum, 2^63 - 1, has no exact double and
    // would round up to 2^63. Comparing with >= against 2^63 rejects that value, whose cast would
    // be undefined.
    const double upper_exclusive = -lower;
    if (v < lower || v >= upper_exclusive) return out_of_range();
    out = static_cast<Int>(v);
    return true;
  }
  error = std::string("expected an integer, found ") + JsonKindName(in);
  return false;
}

bool ToDouble(const Json& in, double& out, std::string& error) {
  if (!in.is_number()) {
    error = std::string("expected a number, found ") + JsonKindName(in);
    return false;
  }
  // Integers are accepted here as well. Above 2^53 they are rounded to the nearest double, so
  // 9007199254740993 arrives as 9007199254740992.
  double v = in.get<double>();
  if (!std::isfinite(v)) {
    error = "expected a finite number";
    return false;
  }
  out = v;
  return true;
}

bool ToFloat(const Json& in, float& out, std::string& error) {
  double v = 0.0;
  if (!ToDouble(in, v, error)) return false;
  // Checked while still a double, since casting a value too large for float is undefined. 1e39 is
  // refused; a tiny value such as 1e-50 passes and becomes 0.
  if (std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) {
    error = NumberText(in) + " is outside the float range";
    return false;
  }
  out = static_cast<float>(v);
  return true;
}

template <class Element>
bool ToVector(const Json& in, std::vector<Element>& out, std::string& error) {
  if (!in.is_array()) {
    error = std::string("expected an array, found ") + JsonKindName(in);
    return false;
  }
  // Elements are collected in a local vector, so one bad element leaves the caller's vector as it
  // was instead of half filled.
  std::vector<Element> values;
  values.reserve(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    Element element{};
    std::string element_error;
    if (!JsonToValue(in[i], element, element_error)) {
      // Prefixing the index, counted from 0, shows which element failed: [1, "a"] read as ints
      // gives "element 1: expected an integer, found a string".
      error = "element " + std::to_string(i) + ": " + element_error;
      return false;
    }
    values.push_back(std::move(element));
  }
  // The old contents are replaced, not appended to, and an empty array gives an empty vector.
  out = std::move(values);
  return true;
}

// A float widened to double prints as 0.10000000149011612; the shortest text that reads back as the same
// float keeps written files readable.
double ShortestDouble(float value) {
  char buffer[64];
  // to_chars writes no terminator, so one byte of the buffer is held back for the zero that strtod
  // needs.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer) - 1, value);
  if (ec != std::errc()) return static_cast<double>(value);
  *end = '\0';
  return std::strtod(buffer, nullptr);
}

template <class Element>
void FromVector(const std::vector<Element>& in, Json& out) {
  // Starting from an explicit array makes an empty vector come out as [] rather than null, and
  // discards whatever the target held before.
  out = Json::array();
  for (const Element& element : in) {
    Json item;
    // A non-finite element becomes null inside the array. ToVector then refuses the whole array on
    // reading, not just that element.
    ValueToJson(element, item);
    out.push_back(std::move(item));
  }
}

}  // namespace

bool JsonToValue(const Json& in, int& out, std::string& error) { return ToInteger(in, out, error, "int"); }
bool JsonToValue(const Json& in, std::int64_t& out, std::string& error) {
  return ToInteger(in, out, error, "64-bit integer");
}
bool JsonToValue(const Json& in, float& out, std::string& error) { return ToFloat(in, out, error); }
bool JsonToValue(const Json& in, double& out, std::string& error) { return ToDouble(in, out, error); }

bool JsonToValue(const Json& in, bool& out, std::string& error) {
  // Numbers are not treated as truth values: 1 gives "expected true or false, found an integer".
  if (!in.is_boolean()) {
    error = std::string("expected true or false, found ") + JsonKindName(in);
    return false;
  }
  out = in.get<bool>();
  return true;
}

bool JsonToValue(const Json& in, std::string& out, std::string& error) {
  if (!in.is_string()) {
    error = std::string("expected a string, found ") + JsonKindName(in);
    return false;
  }
  out = in.get_ref<const std::string&>();
  return true;
}

bool JsonToValue(const Json& in, std::vector<int>& out, std::string& error) { return ToVector(in, out, error); }
bool JsonToValue(const Json& in, std::vector<std::int64_t>& out, std::string& error) {
  return ToVector(in, out, error);
}
bool JsonToValue(const Json& in, std::vector<float>& out, std::string& error) { return ToVector(in, out, error); }
bool JsonToValue(const Json& in, std::vector<double>& out, std::string& error) { return ToVector(in, out, error); }
bool JsonToValue(const Json& in, std::vector<std::string>& out, std::string& error) {
  return ToVector(in, out, error);
}

void ValueToJson(const int& in, Json& out) { out = in; }
void ValueToJson(const std::int64_t& in, Json& out) { out = in; }
void ValueToJson(const float& in, Json& out) {
  if (std::isfinite(in)) {
    out = ShortestDouble(in);
  } else {
    out = nullptr;
  }
}
// Doubles go in directly; the detour through ShortestDouble is needed only for floats, whose
// widening adds digits.
void ValueToJson(const double& in, Json& out) {
  if (std::isfinite(in)) {
    out = in;
  } else {
    out = nullptr;
  }
}
void ValueToJson(const bool& in, Json& out) { out = in; }
void ValueToJson(const std::string& in, Json& out) { out = in; }
void ValueToJson(const std::vector<int>& in, Json& out) { FromVector(in, out); }
void ValueToJson(const std::vector<std::int64_t>& in, Json& out) { FromVector(in, out); }
void ValueToJson(const std::vector<float>& in, Json& out) { FromVector(in, out); }
void ValueToJson(const std::vector<double>& in, Json& out) { FromVector(in, out); }
void ValueToJson(const std::vector<std::string>& in, Json& out) { FromVector(in, out); }

const char* JsonKindName(const Json& value) {
  // Signed and unsigned storage share one name, since the difference means nothing to someone
  // reading an error. The texts are string literals, so callers can keep the pointer and must not
  // free it.
  switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return "an array";
    case Json::value_t::string: return "a string";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an integer";
    case Json::value_t::number_float: return "a number";
    case Json::value_t::binary: return "binary data";
    case Json::value_t::discarded: return "a discarded value";
  }
  return "an unknown value";
}

}  // namespace mc
