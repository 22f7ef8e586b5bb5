// PlayerInvincibilitySequence: sets and clears the hub's invincibility flag with its own enable state.
#include "core/PlayerInvincibilitySequence.h"

#include "core/GameManager.h"

namespace mc {

void PlayerInvincibilitySequence::OnEnable() {
  if (GameManager* manager = GameManager::Instance.Get()) manager->PlayerInvincible = true;
}

void PlayerInvincibilitySequence::OnDisable() {
  if (GameManager* manager = GameManager::Instance.Get()) manager->PlayerInvincible = false;
}

}  // namespace mc
