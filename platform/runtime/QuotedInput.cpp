// Shortened, escaped quoting of outside input.
#include "platform/runtime/QuotedInput.h"

namespace mc {

// Turns text into printable ASCII byte by byte; QuoteInput wraps that result in quotes and adds
// the full size when it was cut.
std::string ShortenInput(std::string_view text, std::size_t max_chars) {
  static constexpr char kQuotedInputHex[] = "0123456789abcdef";
  std::string out;
  std::size_t shown = 0;
  // The limit counts input bytes, so output can be four times longer: a newline becomes the four
  // characters \x0a.
  for (; shown < text.size() && shown < max_chars; ++shown) {
    const unsigned char c = static_cast<unsigned char>(text[shown]);
    if (c >= 0x20 && c < 0x7f && c != '\'' && c != '\\') {
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      out += kQuotedInputHex[c >> 4];
      out += kQuotedInputHex[c & 0xf];
    }
  }
  if (shown < text.size()) out += "...";
  return out;
}

std::string QuoteInput(std::string_view text, std::size_t max_chars) {
  std::string out = "'" + ShortenInput(text, max_chars) + "'";
  if (text.size() > max_chars) out += " (" + std::to_string(text.size()) + " bytes)";
  return out;
}

}  // namespace mc
