// Clamping of stored and remote indexes, with a log line for every value that had to move.
#include "core/PrefIndex.h"

#include <algorithm>

#include "core/PlayerPrefsKeys.h"
#include "platform/runtime/Log.h"
#include "platform/storage/PrefStore.h"

namespace mc {

int ClampIndex(int value, int min, int max, std::string_view what, Log& log) {
  if (value >= min && value <= max) return value;
  int clamped = std::clamp(value, min, max);
  log.Warning(std::string(what) + ": index " + std::to_string(value) + " is outside " + std::to_string(min) +
              ".." + std::to_string(max) + "; using " + std::to_string(clamped));
  return clamped;
}

int ReadPrefIndex(const PrefStore& prefs, Log& log, const std::string& key, int min, int max) {
  return ClampIndex(prefs.GetInt(key, 0), min, max, key, log);
}

int ReadCurrentQuest(const PrefStore& prefs, Log& log) {
  return ReadPrefIndex(prefs, log, PlayerPrefsKeys::kCurrentQuest, 0, kQuestCount);
}

}  // namespace mc
