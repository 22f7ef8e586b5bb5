// Quoting outside input (script tokens, names, file contents) in messages: short, one line, printable.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace mc {

// The text with non-printable bytes (and the quote and backslash) escaped as \xNN, cut after max_chars
// characters of the original with "...", so a hostile token cannot flood a log line.
std::string ShortenInput(std::string_view text, std::size_t max_chars = 40);

// ShortenInput in single quotes; a cut one is followed by its full size: 'AAAA...' (10485760 bytes).
std::string QuoteInput(std::string_view text, std::size_t max_chars = 40);

}  // namespace mc
