// The JSON layer: parsing within limits never throws, and every conversion either fails with a message or
// gives a value that converts back to the same JSON.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "fuzz/FuzzCheck.h"
#include "platform/json/JsonParse.h"
#include "platform/json/JsonValue.h"

using namespace mc;
using namespace mc::fuzz;

namespace {

// Converts `in` to T, writes it back and reads that again. The comparison is between the two T
// values, not between `in` and `back`, so a conversion may change how the JSON is written but not
// what it means to T.
template <class T>
void FuzzJsonRoundTrip(const nlohmann::json& in) {
  T value{};
  std::string error;
  if (!JsonToValue(in, value, error)) {
    FuzzCheck(!error.empty(), "conversion failed without a message");
    return;
  }
  nlohmann::json back;
  ValueToJson(value, back);
  T again{};
  FuzzCheck(JsonToValue(back, again, error), "a converted value does not read back");
  FuzzCheck(again == value, "a converted value reads back different");
}

// Each node is offered to every type on purpose: the types that don't fit it exercise the failure
// branch, which must supply a message.
void FuzzJsonAllTypes(const nlohmann::json& in) {
  FuzzJsonRoundTrip<int>(in);
  FuzzJsonRoundTrip<std::int64_t>(in);
  FuzzJsonRoundTrip<float>(in);
  FuzzJsonRoundTrip<double>(in);
  FuzzJsonRoundTrip<bool>(in);
  FuzzJsonRoundTrip<std::string>(in);
  FuzzJsonRoundTrip<std::vector<int>>(in);
  FuzzJsonRoundTrip<std::vector<std::int64_t>>(in);
  FuzzJsonRoundTrip<std::vector<float>>(in);
  FuzzJsonRoundTrip<std::vector<double>>(in);
  FuzzJsonRoundTrip<std::vector<std::string>>(in);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  JsonLimits limits;
  limits.max_depth = 16;
  nlohmann::json doc;
  JsonResult result = ParseJson(text, doc, limits);
  if (!result.ok) {
    FuzzCheck(FuzzPrintableAndShort(result.error, 400), "parse error long or not printable");
    return 0;
  }
  FuzzJsonAllTypes(doc);
  // Goes one level below the root; deeper nodes are seen only through the vector conversions.
  // Iterating a scalar in this library yields the scalar itself, so without the check it would be
  // converted twice.
  if (doc.is_structured())
    for (const auto& member : doc) FuzzJsonAllTypes(member);
  nlohmann::json object;
  // The result is ignored because a root that is not an object may be refused; the call only has
  // to return normally.
  ParseJsonObject(text, object, limits);
  return 0;
}
