// Checks for the fuzz targets: a broken property stops the run with a message, as a crash would.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace mc::fuzz {

[[noreturn]] inline void FuzzFail(const char* what) {
  std::fprintf(stderr, "fuzz property broken: %s\n", what);
  std::abort();
}

inline void FuzzCheck(bool ok, const char* what) {
  if (!ok) FuzzFail(what);
}

// Messages built from outside input stay one short, printable line.
inline bool FuzzPrintableAndShort(std::string_view text, std::size_t max) {
  if (text.size() > max) return false;
  for (unsigned char c : text)
    if (c < 0x20 || c >= 0x7f) return false;
  return true;
}

}  // namespace mc::fuzz
