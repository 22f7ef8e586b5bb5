// Input scripts: any bytes parse to commands or to one error on a line, quoted short and printable.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/Script.h"
#include "fuzz/FuzzCheck.h"

using namespace mc;
using namespace mc::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const ScriptNames names{{"Jump", "Fire1", "Sprint", "MeeleButton"}, {"Horizontal", "Vertical", "Mouse X"}};
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // Each text is parsed twice, first without a name list and then with one; the name checks below
  // apply only to the second pass. The cast gives both list elements the same type, which the
  // braces need.
  for (const ScriptNames* with : {static_cast<const ScriptNames*>(nullptr), &names}) {
    ScriptParseResult r = ParseScript(text, with);
    if (r.error) {
      FuzzCheck(r.commands.empty(), "commands returned with an error");
      FuzzCheck(r.error->line >= 1, "error line below 1");
      FuzzCheck(FuzzPrintableAndShort(r.error->reason, 400), "error reason long or not printable");
      continue;
    }
    // Starts again for each pass. Equal times are allowed: 0.5, 0.5, 1.0 passes, while 1.0, 0.5
    // fails.
    double last = 0.0;
    for (const ScriptCommand& c : r.commands) {
      // Infinity would pass both the sign and the order check, so finiteness is tested separately.
      FuzzCheck(std::isfinite(c.time) && c.time >= 0.0, "bad command time");
      FuzzCheck(c.time >= last, "commands out of time order");
      last = c.time;
      if (c.kind == ScriptCommand::Kind::Axis)
        FuzzCheck(std::isfinite(c.value) && c.value >= -1.0f && c.value <= 1.0f, "axis value outside -1..1");
      // Only with a list can an accepted name be held against the known ones.
      if (with && (c.kind == ScriptCommand::Kind::Press || c.kind == ScriptCommand::Kind::Release))
        FuzzCheck(with->buttons.count(c.name) == 1, "unknown button accepted");
      if (with && c.kind == ScriptCommand::Kind::Axis) FuzzCheck(with->axes.count(c.name) == 1, "unknown axis accepted");
    }
  }
  return 0;
}
