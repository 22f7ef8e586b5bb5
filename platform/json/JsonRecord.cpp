// The non-template half of record binding: parsing, member lookup and output, with nlohmann kept out of headers.
#include "platform/json/JsonRecord.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "platform/json/JsonParse.h"

namespace mc::detail {

// Gives the record templates their access to nlohmann's document type through plain functions.
// Reading parses the text, then runs the caller's callback under Guarded, which turns exceptions
// into failed results; writing fills a fresh object and dumps it.
const nlohmann::json* FindJsonMember(const nlohmann::json& object, std::string_view name) {
  auto it = object.find(name);
  return it == object.end() ? nullptr : &*it;
}

bool IsJsonObject(const nlohmann::json& value) { return value.is_object(); }

JsonResult Guarded(const std::function<JsonResult()>& body) {
  try {
    return body();
  } catch (const std::exception& e) {
    return JsonResult::Fail(std::string("JSON could not be read: ") + e.what());
  }
}

JsonResult WithParsedObject(std::string_view text, const JsonLimits& limits,
                            const std::function<JsonResult(const nlohmann::json&)>& use) {
  // The document lives only during this call, so use must not keep references into it.
  return Guarded([&] {
    nlohmann::json object;
    JsonResult result = ParseJsonObject(text, object, limits);
    if (!result.ok) return result;
    return use(object);
  });
}

std::string DumpNewObject(const std::function<void(nlohmann::json& object)>& fill, int indent) {
  // Starting as an object rather than null makes an empty field table print "{}".
  nlohmann::json object = nlohmann::json::object();
  fill(object);
  return object.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Inserts a null member when the name is new; a repeated name returns the existing one.
nlohmann::json& AddJsonMember(nlohmann::json& object, const std::string& name) { return object[name]; }

}  // namespace mc::detail
