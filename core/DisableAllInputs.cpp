// DisableAllInputs: asks the hub to release all input when disabled, so nothing stays held behind a panel.
#include "core/DisableAllInputs.h"

#include "core/GameManager.h"

namespace mc {

void DisableAllInputs::OnDisable() {
  if (GameManager* manager = GameManager::Instance.Get()) manager->DisableAllAxis();
}

}  // namespace mc
