// DemoEnemies: the enemy group and the button that does the opposite are shown together.
#include "city/DemoEnemies.h"

#include "platform/runtime/GameObject.h"

namespace mc {

void DemoEnemies::ActivateEnemies(bool State) {
  SetActiveIfPresent(Enemies, State);
  SetActiveIfPresent(ActivateButton, !State);
  SetActiveIfPresent(DeactivateButton, State);
}

}  // namespace mc
