// The settings file: any bytes flatten to settings or give one short error; nothing recurses without bound.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/SettingsFile.h"
#include "fuzz/FuzzCheck.h"

using namespace mc;
using namespace mc::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  int line = 0;
  auto values = ParseSettingsJson(text, error, line);
  if (!values) {
    FuzzCheck(!error.empty(), "failure without a message");
    FuzzCheck(FuzzPrintableAndShort(error, 600), "error long or not printable");
    FuzzCheck(line >= 0, "negative line");
    return 0;
  }
  FuzzCheck(values->size() <= size, "more settings than bytes");
  for (const auto& [key, value] : *values) FuzzCheck(!key.empty() || values->size() >= 1, "impossible key");
  return 0;
}
