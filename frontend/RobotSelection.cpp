/*
 * Gives the head and body materials the textures of the entry on view; a missing material or too
 * short a list leaves that part unchanged.
 */
#include "frontend/RobotSelection.h"

namespace mc {

void RobotSelectionNew::EntryShown(int index) {
  const auto i = static_cast<std::size_t>(index);
  if (robotHead && i < robotHeadTexture.size()) robotHead->SetTexture("_MainTex", robotHeadTexture[i]);
  if (robotBody && i < robotBodyTexture.size()) robotBody->SetTexture("_MainTex", robotBodyTexture[i]);
}

}  // namespace mc
