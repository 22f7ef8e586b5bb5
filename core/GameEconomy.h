// GameEconomy: per-run reset of the quest cutscene flags and the one-time first-run defaults of the store.
#pragma once

#include <vector>

#include "core/PreferenceRecords.h"
#include "platform/runtime/Component.h"

namespace mc {

class GameEconomy : public Component {
 public:
  // Content values.
  bool ResetPreferences = false;  // wipes the whole store on creation; a development switch only
  std::vector<PreferenceInt> IntegerPreferences;
  std::vector<PreferenceFloat> FloatPreferences;
  std::vector<PreferenceString> StringPreferences;
  bool skipTutorial = false;

  void OnCreate() override;

  // Writes the default lists once per install, then marks them written.
  void InitializePreferences();
  // Clears the agent-cutscene flags of every quest so each shows again once in this run.
  void InitializeGamePreferences();
};

}  // namespace mc
