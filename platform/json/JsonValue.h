// Strict conversions between single JSON values and the C++ types records are made of.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace mc {

// Each returns false and says what was expected and found in `error` (leaving `out` untouched) when the value
// has the wrong type or does not fit: integers must be whole numbers inside the target range, floats must be
// finite and inside float range. Booleans are only true/false, strings only strings; null is never accepted.
bool JsonToValue(const nlohmann::json& in, int& out, std::string& error);
bool JsonToValue(const nlohmann::json& in, std::int64_t& out, std::string& error);
bool JsonToValue(const nlohmann::json& in, float& out, std::string& error);
bool JsonToValue(const nlohmann::json& in, double& out, std::string& error);
bool JsonToValue(const nlohmann::json& in, bool& out, std::string& error);
bool JsonToValue(const nlohmann::json& in, std::string& out, std::string& error);
bool JsonToValue(const nlohmann::json& in, std::vector<int>& out, std::string& error);
bool JsonToValue(const nlohmann::json& in, std::vector<std::int64_t>& out, std::string& error);
bool JsonToValue(const nlohmann::json& in, std::vector<float>& out, std::string& error);
bool JsonToValue(const nlohmann::json& in, std::vector<double>& out, std::string& error);
bool JsonToValue(const nlohmann::json& in, std::vector<std::string>& out, std::string& error);

// Non-finite numbers have no JSON form and are written as null (which reads back as an error, keeping the
// reader's default).
void ValueToJson(const int& in, nlohmann::json& out);
void ValueToJson(const std::int64_t& in, nlohmann::json& out);
void ValueToJson(const float& in, nlohmann::json& out);
void ValueToJson(const double& in, nlohmann::json& out);
void ValueToJson(const bool& in, nlohmann::json& out);
void ValueToJson(const std::string& in, nlohmann::json& out);
void ValueToJson(const std::vector<int>& in, nlohmann::json& out);
void ValueToJson(const std::vector<std::int64_t>& in, nlohmann::json& out);
void ValueToJson(const std::vector<float>& in, nlohmann::json& out);
void ValueToJson(const std::vector<double>& in, nlohmann::json& out);
void ValueToJson(const std::vector<std::string>& in, nlohmann::json& out);

// "an object", "a string", "null", ... for error messages.
const char* JsonKindName(const nlohmann::json& value);

}  // namespace mc
