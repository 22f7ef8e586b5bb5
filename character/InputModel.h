// InputModel: one physics step of robot input, copied whole from CharacterInput to the controller.
#pragma once

#include <cmath>

#include "platform/math/Math.h"

namespace mc {

struct InputModel {
  Vec3 freeMoveDirection{0.0f};    // camera forward x vertical + camera right x horizontal; not normalised
  Vec3 strafeMoveDirection{0.0f};  // the camera's forward
  float horizontal = 0.0f;
  float vertical = 0.0f;  // 1 while Sprint is held without Fire1
  float upDown = 0.0f;
  float leftRight = 0.0f;
  bool ropeInput = false;
  bool jumpInput = false;
  bool fireInput = false;
  bool lazerAttack = false;
  bool sprintInput = false;
  bool superKickInput = false;
  bool hulkSmash = false;
  bool changeClothInput = false;
  bool fireTorchInput = false;
  bool fireBallThrowInput = false;
  bool tornadoInput = false;
  bool flyingInput = false;
  bool tornadoAttack = false;
  bool thunderAttack = false;
  bool sharkAttack = false;
  bool runAttack = false;

  // How far the stick is pushed, 0..1; exactly 0 is standing still.
  float MoveAmount() const { return Clamp01(std::fabs(horizontal) + std::fabs(vertical)); }
};

}  // namespace mc
