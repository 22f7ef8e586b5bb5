// Indexes read from the preference store or from remote data, kept inside the lists they index.
#pragma once

#include <string>
#include <string_view>

namespace mc {

class Log;
class PrefStore;

// Quests in the chain; "CurrentQuest" may also hold kQuestCount once the last quest is done (it wraps to 0
// at the next gameplay start).
inline constexpr int kQuestCount = 7;

// Returns value clamped into [min, max]; a value outside is logged once per call, naming `what`.
int ClampIndex(int value, int min, int max, std::string_view what, Log& log);

// Reads an int key and clamps it as above; a missing key reads 0 before clamping.
int ReadPrefIndex(const PrefStore& prefs, Log& log, const std::string& key, int min, int max);

// "CurrentQuest", kept inside 0..kQuestCount.
int ReadCurrentQuest(const PrefStore& prefs, Log& log);

}  // namespace mc
