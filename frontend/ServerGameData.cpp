// ServerGameData's JSON table and the forgiving member-by-member read of remote texts.
#include "frontend/ServerGameData.h"

#include <nlohmann/json.hpp>

#include "core/PrefIndex.h"
#include "platform/json/JsonParse.h"
#include "platform/runtime/Log.h"

namespace mc {
namespace {

// Why the member's value cannot be used, or empty.
std::string OutOfRange(const std::string& name, const ServerGameData& d) {
  // A generic lambda, because the checked members are a mix of int and float; 0 is refused along
  // with the negatives.
  auto positive = [](auto value) { return value > 0 ? std::string() : std::string("must be above 0"); };
  if (name == "TimeToForceDisplayAd") return positive(d.TimeToForceDisplayAd);
  if (name == "SecretModeTimer") return positive(d.SecretModeTimer);
  if (name == "PlayerHealth") return positive(d.PlayerHealth);
  if (name == "firstCallTime") return positive(d.firstCallTime);
  if (name == "SecondCallTime") return positive(d.SecondCallTime);
  if (name == "TimeAfterCutSceneSkippable") return positive(d.TimeAfterCutSceneSkippable);
  // 2 leaves the skip button as the scene has it.
  if (name == "TransformationVideoValue" && (d.TransformationVideoValue < 0 || d.TransformationVideoValue > 2))
    return "must be 0, 1 or 2";
  // Names without a rule above pass: EnemyDifficulty takes any int, and QuestOrder is clamped
  // after the read loop instead of being refused.
  return "";
}

}  // namespace

// One table serves both writing and reading, so a member added here is covered in both directions;
// a limit on its value still needs its own line in OutOfRange. The static is built on the first
// call and shared afterwards.
const JsonFields<ServerGameData>& ServerGameDataFields() {
  static const JsonFields<ServerGameData> fields = {
      {"TimeToForceDisplayAd", &ServerGameData::TimeToForceDisplayAd},
      {"SecretModeTimer", &ServerGameData::SecretModeTimer},
      {"PlayerHealth", &ServerGameData::PlayerHealth},
      {"EnemyDifficulty", &ServerGameData::EnemyDifficulty},
      {"firstCallTime", &ServerGameData::firstCallTime},
      {"SecondCallTime", &ServerGameData::SecondCallTime},
      {"TimeAfterCutSceneSkippable", &ServerGameData::TimeAfterCutSceneSkippable},
      {"TransformationVideoValue", &ServerGameData::TransformationVideoValue},
      {"QuestOrder", &ServerGameData::QuestOrder},
  };
  return fields;
}

std::string ServerGameDataToJson(const ServerGameData& data) { return WriteRecord(data, ServerGameDataFields()); }

bool ReadServerGameData(std::string_view text, const ServerGameData& builtin, ServerGameData& out, Log& log) {
  nlohmann::json document;
  JsonResult parsed = ParseJsonObject(text, document);
  if (!parsed.ok) {
    log.Warning("ServerGameData: the text is not a JSON object (" + parsed.error + "); keeping the current record");
    return false;
  }
  // Starts from `builtin`, not from `out`: a member absent from this text goes back to its
  // built-in value even if an earlier text had changed it.
  ServerGameData result = builtin;
  for (const JsonField<ServerGameData>& field : ServerGameDataFields()) {
    const std::string& name = field.Name();
    auto member = document.find(name);
    if (member == document.end()) {
      log.Warning("ServerGameData: '" + name + "' is missing; keeping the built-in value");
      continue;
    }
    // The member is read into a copy, so a failed read or a refused value is dropped with the
    // copy, while members accepted in earlier rounds stay in `result`.
    ServerGameData candidate = result;
    std::string error;
    if (!field.Read(*member, candidate, error)) {
      log.Warning("ServerGameData: '" + name + "' " + error + "; keeping the built-in value");
      continue;
    }
    if (std::string why = OutOfRange(name, candidate); !why.empty()) {
      log.Warning("ServerGameData: '" + name + "' " + why + "; keeping the built-in value");
      continue;
    }
    result = std::move(candidate);
  }
  // Clamping works per entry and keeps the list's length, so -1 becomes 0, repeated indexes stay
  // repeated and an empty list stays empty. A list taken from `builtin` goes through it too.
  for (int& quest : result.QuestOrder) quest = ClampIndex(quest, 0, kQuestCount - 1, "ServerGameData: QuestOrder", log);
  out = std::move(result);
  return true;
}

}  // namespace mc
