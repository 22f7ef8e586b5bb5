// Parsing untrusted JSON text: limits checked first, parser exceptions turned into error messages.
#include "platform/json/JsonParse.h"

#include <algorithm>
#include <exception>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/json/JsonValue.h"

namespace mc {
namespace {

// Parser messages quote the offending token, which is untrusted text of any length and any bytes; the message
// ends up in logs and traces, so it is cut short and kept to printable ASCII.
constexpr std::size_t kMaxErrorLength = 300;

std::string Shorten(const std::string& text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : text) {
    if (out.size() >= kMaxErrorLength) {
      out += "...";
      break;
    }
    if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xf];
    }
  }
  return out;
}

// nlohmann's messages start with "[json.exception.parse_error.101] "; the rest is what a reader needs.
std::string StripExceptionTag(const char* what) {
  std::string message = what;
  if (!message.empty() && message.front() == '[') {
    std::size_t end = message.find("] ");
    if (end != std::string::npos) message.erase(0, end + 2);
  }
  return message;
}

// Counts container nesting outside string literals, so a hostile document is refused before any parsing.
// Returns the byte offset where the limit is crossed, or npos.
std::size_t FindTooDeep(std::string_view text, int max_depth) {
  int depth = 0;
  bool in_string = false;
  bool escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (in_string) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        in_string = false;
      }
      continue;
    }
    if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > max_depth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::string_view::npos;
}

int JsonLineAt(std::string_view text, std::size_t offset) {
  const std::string_view before = text.substr(0, std::min(offset, text.size()));
  return 1 + static_cast<int>(std::count(before.begin(), before.end(), '\n'));
}

}  // namespace

JsonResult ParseJson(std::string_view text, nlohmann::json& out, const JsonLimits& limits) {
  if (text.size() > limits.max_bytes) {
    return JsonResult::Fail("JSON text is " + std::to_string(text.size()) + " bytes, over the limit of " +
                            std::to_string(limits.max_bytes));
  }
  if (std::size_t at = FindTooDeep(text, limits.max_depth); at != std::string_view::npos) {
    const int line = JsonLineAt(text, at);
    return JsonResult::Fail("JSON nesting deeper than " + std::to_string(limits.max_depth) + " at line " +
                                std::to_string(line) + ", byte " + std::to_string(at),
                            line);
  }
  try {
    nlohmann::json parsed = nlohmann::json::parse(text.begin(), text.end());
    out = std::move(parsed);
    return JsonResult::Ok();
  } catch (const nlohmann::json::parse_error& e) {
    // The message already names line and column; the byte offset is what a hex dump of a cache shows.
    return JsonResult::Fail(Shorten("malformed JSON (byte " + std::to_string(e.byte) +
                                    "): " + StripExceptionTag(e.what())),
                            JsonLineAt(text, e.byte == 0 ? 0 : e.byte - 1));
  } catch (const nlohmann::json::exception& e) {
    return JsonResult::Fail(Shorten("malformed JSON: " + StripExceptionTag(e.what())));
  } catch (const std::exception& e) {
    return JsonResult::Fail(Shorten(std::string("JSON could not be parsed: ") + e.what()));
  }
}

JsonResult ParseJsonObject(std::string_view text, nlohmann::json& out, const JsonLimits& limits) {
  nlohmann::json parsed;
  JsonResult result = ParseJson(text, parsed, limits);
  if (!result.ok) return result;
  if (!parsed.is_object()) {
    return JsonResult::Fail(std::string("JSON top level must be an object, found ") + JsonKindName(parsed));
  }
  out = std::move(parsed);
  return result;
}

}  // namespace mc
