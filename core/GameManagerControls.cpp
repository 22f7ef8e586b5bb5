// GameManager control panels, releasing held input, and the equipped gun.
#include "core/GameManager.h"

#include <exception>

#include "core/GameManagerHelpers.h"
#include "character/CharacterInventory.h"
#include "character/PlayerIsGroundedCheck.h"
#include "character/RobotController.h"
#include "combat/AmmoCounter.h"
#include "platform/input/TouchButton.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/Engine.h"

namespace mc {

using namespace game_manager_detail;

void GameManager::ActivateGun(int _CurrentGun) {
  CurrentGun = _CurrentGun;
  if (GameObject* robot = RobotPlayer.Get())
    if (CharacterInventory* inventory = robot->GetComponent<CharacterInventory>()) inventory->OnEquipWeapon(_CurrentGun);
  if (TutorialActive) return;
  // The ammunition window follows the gun: package gun a - 1 for slot a, hidden for 0 or less.
  AmmoCounter* counter = AmmoCounter::Instance.Get();
  if (!counter) return;
  counter->Owner().SetActive(_CurrentGun > 0);
  counter->GunEquipped = _CurrentGun > 0;
  if (_CurrentGun > 0) counter->SelectedWeapon = _CurrentGun - 1;
}

void GameManager::isButtonPressedFun() {
  // Landing is where a quest that waits for solid ground begins; the ground sensor calls this as it lands.
  const PlayerIsGroundedCheck* sensor = PlayerIsGroundedCheck::Instance.Get();
  if (!isButtonPressed || (sensor && !sensor->isGrounded)) return;
  StartQuestNow();
  checkButtonPressed(false);
}

void GameManager::RotateTowardEnemies(Transform& rotateToTransform) {
  if (!PlayerRobotMode) return;
  GameObject* player = ActivePlayer.Get();
  if (!player) return;
  if (RobotController* robot = player->GetComponent<RobotController>()) robot->SetBodyTarget(rotateToTransform.Position());
}

void GameManager::DisableControls(bool val) {
  if (PlayerRobotMode) Show(RobotControls, val);
  if (PlayerCarMode) Show(CarControls, val);
  if (PlayerFlightMode) Show(FlyingCarControls, val);
  if (PlayerHorseMode) Show(HorseControls, val);
}

void GameManager::DisableAllAxis() {
  try {
    // The on-screen sticks and buttons listen to this notice and drop their touches.
    GetEngine().Input().ReleaseAllControls();
  } catch (const std::exception& e) {
    GetLog().Error(std::string("Exception on DisableAllAxis()  === ") + e.what());
  }
}

void GameManager::DisconnectStickyInput() {
  if (TouchButton* shoot = ShootButton.Get()) shoot->Release();
  if (TouchButton* sprint = SprintButton.Get()) sprint->Release();
}

}  // namespace mc
