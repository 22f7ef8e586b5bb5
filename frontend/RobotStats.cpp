/*
 * Builds an entry's unlock key and reads its lock state from the preferences once, at creation.
 */
#include "frontend/RobotStats.h"

#include "platform/runtime/Engine.h"

namespace mc {

void CatalogueEntry::OnCreate() {
  IsUnlocked = DefaultUnlockedItem || GetEngine().Prefs().GetInt(UnlockKey(), 0) == 1;
}

// Key "Robot" with Index 3 gives "Robot3", or plain "Robot" when the override is set.
std::string CatalogueEntry::UnlockKey() const { return OverRideKeyIndexing ? Key : Key + std::to_string(Index); }

}  // namespace mc
