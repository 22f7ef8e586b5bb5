// Reading single members of a parsed settings object, with range checks.
#pragma once

#include <cfloat>
#include <climits>
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/json/JsonResult.h"

namespace mc {

// A missing member keeps `value`. A present one must have the right type and lie inside [min, max] (strings:
// at most max_length bytes); otherwise the result names the member and `value` is unchanged. `object` that is
// not an object is an error.
JsonResult ReadMember(const nlohmann::json& object, std::string_view name, int& value, int min = INT_MIN,
                      int max = INT_MAX);
JsonResult ReadMember(const nlohmann::json& object, std::string_view name, float& value, float min = -FLT_MAX,
                      float max = FLT_MAX);
JsonResult ReadMember(const nlohmann::json& object, std::string_view name, double& value, double min = -DBL_MAX,
                      double max = DBL_MAX);
JsonResult ReadMember(const nlohmann::json& object, std::string_view name, bool& value);
JsonResult ReadMember(const nlohmann::json& object, std::string_view name, std::string& value,
                      std::size_t max_length = 4096);

}  // namespace mc
