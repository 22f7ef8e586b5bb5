// ServerGameData: the tuning values that the remote configuration can change, and how its text is read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/json/JsonRecord.h"

namespace mc {

class Log;

// The defaults are the built-in record the game ships with; content may replace them before start-up.
struct ServerGameData {
  float TimeToForceDisplayAd = 120.0f;       // seconds between forced interstitials
  int SecretModeTimer = 600;                 // seconds of the countdown that unlocks the secret mode
  int PlayerHealth = 1000;                   // maximum and starting health
  int EnemyDifficulty = 1;                   // carried only; nothing reads it
  int firstCallTime = 30;                    // seconds to the first phone call after the intro
  int SecondCallTime = 60;                   // seconds to the next call after a completed quest
  float TimeAfterCutSceneSkippable = 5.0f;   // seconds before a first viewing can be skipped
  int TransformationVideoValue = 1;          // 1 shows the transformation videos' skip button, 0 hides it
  std::vector<int> QuestOrder = {0, 1, 2, 3, 4, 5, 6};  // quest indexes in play order

  bool operator==(const ServerGameData&) const = default;
};

// Member names equal the field names.
const JsonFields<ServerGameData>& ServerGameDataFields();

std::string ServerGameDataToJson(const ServerGameData& data);

// Reads a remote text member by member. A member that is missing, of the wrong type or out of range (health and
// timers must be above 0) takes its value from `builtin`, with a log line naming it; quest indexes are clamped
// into the quest list. False (with a log line) when the text is not a JSON object: `out` is then untouched.
bool ReadServerGameData(std::string_view text, const ServerGameData& builtin, ServerGameData& out, Log& log);

}  // namespace mc
