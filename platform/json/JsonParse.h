// Parsing untrusted JSON text into a document, within size and depth limits, without throwing.
#pragma once

#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/json/JsonResult.h"

namespace mc {

// Parses strict JSON (no comments, no trailing text). On failure `out` is left as it was.
JsonResult ParseJson(std::string_view text, nlohmann::json& out, const JsonLimits& limits = {});

// As ParseJson, and the top level must be an object.
JsonResult ParseJsonObject(std::string_view text, nlohmann::json& out, const JsonLimits& limits = {});

}  // namespace mc
