// Environment prefixes for running the executable from tests.
#pragma once

#include <cstdlib>
#include <string>

namespace mc::test {

// For windowed runs: Mesa and D-Bus leak on exit in ways we cannot free, so the sanitizer build's leak
// check is left out for that child; memory errors are still caught.
inline std::string WithoutLeakCheck() {
  const char* asan = std::getenv("ASAN_OPTIONS");
  std::string options = std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "detect_leaks=0";
  return "ASAN_OPTIONS='" + options + "' ";
}

}  // namespace mc::test
