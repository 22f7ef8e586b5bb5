// Plain records bound to JSON objects by a table of member names and field pointers.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/json/JsonResult.h"
#include "platform/json/JsonValue.h"

namespace mc {

// One member of a record: the JSON name and the field it reads into and writes from. Field types are those
// JsonToValue accepts; any other type fails to compile.
template <class T>
class JsonField {
 public:
  template <class V>
  JsonField(std::string name, V T::*member)
      : name_(std::move(name)),
        read_([member](const nlohmann::json& in, T& record, std::string& error) {
          return JsonToValue(in, record.*member, error);
        }),
        write_([member](const T& record, nlohmann::json& out) { ValueToJson(record.*member, out); }) {}

  const std::string& Name() const { return name_; }
  bool Read(const nlohmann::json& in, T& record, std::string& error) const { return read_(in, record, error); }
  void Write(const T& record, nlohmann::json& out) const { write_(record, out); }

 private:
  std::string name_;
  std::function<bool(const nlohmann::json&, T&, std::string&)> read_;
  std::function<void(const T&, nlohmann::json&)> write_;
};

template <class T>
using JsonFields = std::vector<JsonField<T>>;

namespace detail {

const nlohmann::json* FindJsonMember(const nlohmann::json& object, std::string_view name);
bool IsJsonObject(const nlohmann::json& value);
// Parses `text` as an object and hands it to `use`; exceptions never leave.
JsonResult WithParsedObject(std::string_view text, const JsonLimits& limits,
                            const std::function<JsonResult(const nlohmann::json&)>& use);
JsonResult Guarded(const std::function<JsonResult()>& body);
std::string DumpNewObject(const std::function<void(nlohmann::json& object)>& fill, int indent);
nlohmann::json& AddJsonMember(nlohmann::json& object, const std::string& name);

template <class T>
JsonResult ReadFields(const nlohmann::json& object, T& record, const JsonFields<T>& fields) {
  for (const JsonField<T>& field : fields) {
    const nlohmann::json* value = FindJsonMember(object, field.Name());
    if (value == nullptr) continue;  // missing members keep the record's defaults
    std::string error;
    if (!field.Read(*value, record, error)) return JsonResult::Fail("member '" + field.Name() + "': " + error);
  }
  return JsonResult::Ok();
}

}  // namespace detail

// Reads `text` into `record`. The top level must be an object; members the table does not name are ignored
// (a newer server may send more), members it names but the text lacks keep their current values, and a member
// of the wrong type or out of range fails the whole read. On failure `record` is unchanged.
template <class T>
JsonResult ReadRecord(std::string_view text, T& record, const JsonFields<T>& fields,
                      const JsonLimits& limits = {}) {
  T copy = record;
  JsonResult result = detail::WithParsedObject(
      text, limits, [&](const nlohmann::json& object) { return detail::ReadFields(object, copy, fields); });
  if (result.ok) record = std::move(copy);
  return result;
}

// The same rules for a record held inside an already parsed document.
template <class T>
JsonResult ReadRecordFromValue(const nlohmann::json& value, T& record, const JsonFields<T>& fields) {
  if (!detail::IsJsonObject(value)) {
    return JsonResult::Fail(std::string("expected an object, found ") + JsonKindName(value));
  }
  T copy = record;
  JsonResult result = detail::Guarded([&] { return detail::ReadFields(value, copy, fields); });
  if (result.ok) record = std::move(copy);
  return result;
}

// Writes every field of the table; indent < 0 gives one line. Invalid UTF-8 in strings is replaced, so
// writing never fails.
template <class T>
std::string WriteRecord(const T& record, const JsonFields<T>& fields, int indent = -1) {
  return detail::DumpNewObject(
      [&](nlohmann::json& object) {
        for (const JsonField<T>& field : fields) field.Write(record, detail::AddJsonMember(object, field.Name()));
      },
      indent);
}

}  // namespace mc
