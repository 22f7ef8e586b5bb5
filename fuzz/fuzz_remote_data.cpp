// The remote game data record: any text leaves a record whose values the game can use.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/PrefIndex.h"
#include "frontend/ServerGameData.h"
#include "fuzz/FuzzCheck.h"
#include "platform/runtime/Log.h"

using namespace mc;
using namespace mc::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Log log;  // no sinks: the lines go nowhere
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ServerGameData builtin;
  ServerGameData out;
  if (!ReadServerGameData(text, builtin, out, log)) {
    FuzzCheck(out == builtin, "a refused text changed the record");
    return 0;
  }
  FuzzCheck(out.PlayerHealth > 0 && out.SecretModeTimer > 0 && out.firstCallTime > 0 && out.SecondCallTime > 0,
            "health or a timer not above 0");
  for (int quest : out.QuestOrder) FuzzCheck(quest >= 0 && quest < kQuestCount, "quest index outside the list");
  return 0;
}
