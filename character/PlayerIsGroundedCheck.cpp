// PlayerIsGroundedCheck: "Env" contact in and out, and the landing call into the gameplay hub.
#include "character/PlayerIsGroundedCheck.h"

#include "core/GameManager.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/GameObject.h"

namespace mc {

namespace {
constexpr const char* kGroundTag = "Env";
}

void PlayerIsGroundedCheck::OnCreate() { Instance = RefTo(this); }

void PlayerIsGroundedCheck::OnDestroy() {
  if (Instance.Get() == this) Instance.Reset();
}

void PlayerIsGroundedCheck::OnTriggerEnter(Collider& other) {
  if (!other.Owner().CompareTag(kGroundTag)) return;
  isGrounded = true;
  // A quest that waits for the player to stand on ground starts from here.
  if (GameManager* manager = GameManager::Instance.Get()) manager->isButtonPressedFun();
}

void PlayerIsGroundedCheck::OnTriggerExit(Collider& other) {
  if (other.Owner().CompareTag(kGroundTag)) isGrounded = false;
}

}  // namespace mc
