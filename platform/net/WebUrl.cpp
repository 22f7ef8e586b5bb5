// URL checks shared by web requests and opening web pages.
#include "platform/net/WebUrl.h"

#include <cctype>

namespace mc {
namespace {

// CheckWebUrl tests a URL in a fixed order, from length and bytes to scheme to the start of the
// host, and returns the first reason that applies, so later tests can rely on what earlier ones
// proved. UrlForLog assumes nothing about its input, because refused URLs are logged through it
// too.
constexpr std::size_t kMaxUrlLength = 8192;
constexpr std::size_t kMaxLoggedLength = 200;

bool IsSchemeChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::string CheckWebUrl(std::string_view url) {
  if (url.empty()) return "URL is empty";
  if (url.size() > kMaxUrlLength) return "URL is longer than " + std::to_string(kMaxUrlLength) + " bytes";
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7f) return "URL contains a space or control character";
    if (c >= 0x80) return "URL contains non-ASCII bytes";
  }
  std::size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0]))) {
    return "URL has no scheme";
  }
  for (std::size_t i = 0; i < colon; ++i) {
    if (!IsSchemeChar(url[i])) return "URL has no scheme";
  }
  std::string scheme = Lower(url.substr(0, colon));
  if (scheme != "http" && scheme != "https") {
    return "URL scheme '" + scheme.substr(0, 16) + "' is not http or https";
  }
  std::string_view rest = url.substr(colon + 1);
  if (rest.substr(0, 2) != "//" || rest.size() == 2 || rest[2] == '/' || rest[2] == '?' || rest[2] == '#') {
    return "URL has no host";
  }
  return {};
}

std::string UrlForLog(std::string_view url) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : url) {
    // Tested before each append, so an escape begun at 199 characters still completes: at most 202
    // characters, plus the dots.
    if (out.size() >= kMaxLoggedLength) {
      out += "...";
      break;
    }
    if (c > 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      out += "%";
      out += kHex[c >> 4];
      out += kHex[c & 0xf];
    }
  }
  return out;
}

}  // namespace mc
