// GameEconomy: the store's first-run defaults and the per-run reset, run when the component is created.
#include "core/GameEconomy.h"

#include "core/PlayerPrefsKeys.h"
#include "core/PrefIndex.h"
#include "platform/runtime/Engine.h"

namespace mc {

namespace keys = PlayerPrefsKeys;

// Clears the quest cutscene flags on each creation, then writes the default lists if the store has
// no first-run mark. The optional wipe removes that mark too, so it must come before the defaults,
// and skipTutorial comes last so that neither can undo it.
void GameEconomy::OnCreate() {
  InitializeGamePreferences();
  PrefStore& prefs = GetEngine().Prefs();
  if (ResetPreferences) {
    GetLog().Warning("GameEconomy: ResetPreferences is set; deleting every stored key");
    prefs.DeleteAll();
  }
  InitializePreferences();
  if (skipTutorial) prefs.SetInt(keys::kFirstTimeCutScenePlayed, 1);
}

void GameEconomy::InitializePreferences() {
  PrefStore& prefs = GetEngine().Prefs();
  if (prefs.GetInt(keys::kFirstTimeInitialize) != 0) return;
  for (const PreferenceInt& p : IntegerPreferences) prefs.SetInt(p.Name, p.Value);
  for (const PreferenceFloat& p : FloatPreferences) prefs.SetFloat(p.Name, p.Value);
  for (const PreferenceString& p : StringPreferences) prefs.SetString(p.Name, p.Value);
  // Set after the loops, so entries added to the lists later don't reach a store that is already
  // marked.
  prefs.SetInt(keys::kFirstTimeInitialize, 1);
}

void GameEconomy::InitializeGamePreferences() {
  PrefStore& prefs = GetEngine().Prefs();
  for (int quest = 0; quest < kQuestCount; ++quest) prefs.DeleteKey(keys::IsCutScenePlayed(quest));
}

}  // namespace mc
