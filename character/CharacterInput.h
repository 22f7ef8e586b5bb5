// CharacterInput: the only reader of the robot's controls. It latches one-shot presses every frame and,
// every physics step, builds one InputModel for the controller and then turns the orbit camera.
#pragma once

#include <string>

#include "character/InputModel.h"
#include "platform/math/Math.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class CameraHandler;
class RobotCameraController;
class RobotController;
class Transform;

class CharacterInput : public Component {
 public:
  Ref<RobotController> playerController;
  Ref<CameraHandler> camHandler;  // wired but unused
  Ref<Transform> camTrans;        // the gameplay camera
  InputModel inputModel;
  bool jumpInput = false, ropeInput = false, fireInput = false, sprintInput = false, changeClothInput = false;
  float horizontal = 0.0f, vertical = 0.0f, upDown = 0.0f, rightLeft = 0.0f;
  Vec3 freeMovementDirection{0.0f}, strafeMovementDirection{0.0f};
  bool superKickInput = false, fireTorchInput = false, lazerInput = false, fireBallThrowInput = false,
       flyingInput = false, torandoInput = false, hulksmashInput = false, thunderAttackInput = false,
       sharkAttackInput = false, runAttackInput = false, tornadoAttackInput = false;
  Ref<RobotCameraController> ropeHeroCamera;

  // Frame: latch presses (a set latch stays set until a physics step consumes it) and refresh held flags.
  void OnUpdate() override;
  // Physics step: build the record, hand it to the controller, turn the camera, clear the latches.
  void OnPhysicsStep() override;
  // Drops pending presses.
  void ResetInputs();
};

// A plain record content may carry; nothing reads it.
struct InputControl {
  std::string Action;
  int inputType = 0;
  int key = 0;
};

}  // namespace mc
