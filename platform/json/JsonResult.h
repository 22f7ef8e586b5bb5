// Outcome of reading JSON (ok or a readable error) and the limits applied to untrusted text.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

namespace mc {

struct JsonResult {
  bool ok = true;
  std::string error;  // what went wrong and where; empty when ok
  int line = 0;       // the text's line (from 1) where it went wrong, when known

  static JsonResult Ok() { return {}; }
  static JsonResult Fail(std::string error, int line = 0) { return {false, std::move(error), line}; }
};

// Text comes from outside (a server, a cached copy, a hand-edited file), so size and nesting are bounded
// before the parser sees it.
struct JsonLimits {
  std::size_t max_bytes = 1024 * 1024;
  int max_depth = 64;  // a top-level object is depth 1
};

}  // namespace mc
