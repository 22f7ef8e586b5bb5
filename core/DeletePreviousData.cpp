// DeletePreviousData: the version check that runs when the component is enabled.
#include "core/DeletePreviousData.h"

#include "core/PlayerPrefsKeys.h"
#include "platform/runtime/Engine.h"

namespace mc {

namespace keys = PlayerPrefsKeys;

void DeletePreviousData::OnEnable() {
  PrefStore& prefs = GetEngine().Prefs();
  if (prefs.HasKey(keys::kCurrentVersion)) {
    const std::string stored = prefs.GetString(keys::kCurrentVersion);
    if (stored == AppVersion) {
      GetLog().Info("Game Version up-to-date: " + AppVersion);
      return;
    }
    prefs.SetString(keys::kCurrentVersion, AppVersion);
    prefs.Flush();
    GetLog().Info("Game Updated");
    GetLog().Info("Game version " + stored + " -> " + AppVersion + "; progress kept");
    return;
  }
  // First start of any build that records its version. A truly fresh store is empty already, and whatever
  // is there (an earlier run's progress, first-run defaults written moments ago) is kept.
  prefs.SetString(keys::kCurrentVersion, AppVersion);
  prefs.Flush();
  GetLog().Info("Game version recorded: " + AppVersion);
}

}  // namespace mc
