// CharacterInput: latches, the sprint override and the per-step hand-over.
#include "character/CharacterInput.h"

#include "character/RobotCameraController.h"
#include "character/RobotController.h"
#include "platform/input/InputRegistry.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Transform.h"

namespace mc {

namespace {

// Bridges two clocks: presses are collected at frame rate and delivered at physics rate. OnUpdate
// latches one-shot buttons and samples held ones; OnPhysicsStep reads the axes, fills the model,
// passes it to the controller and the camera, then clears the latches. A press in a frame without
// a physics step therefore waits for the next one.
void Latch(bool& latch, const InputRegistry& input, const char* button) {
  if (!latch) latch = input.GetButtonDown(button);
}

}  // namespace

void CharacterInput::OnUpdate() {
  const InputRegistry& input = GetEngine().Input();
  Latch(jumpInput, input, "Jump");
  Latch(superKickInput, input, "SuperKick");
  Latch(fireTorchInput, input, "FireTorch");
  Latch(fireBallThrowInput, input, "FireThrow");
  Latch(ropeInput, input, "Rope");
  Latch(changeClothInput, input, "ChangeCloth");
  Latch(flyingInput, input, "FlyingInput");
  Latch(torandoInput, input, "Tornado");
  Latch(thunderAttackInput, input, "ThunderAttack");
  Latch(runAttackInput, input, "RunAttack");
  Latch(sharkAttackInput, input, "SharkAttack");
  Latch(tornadoAttackInput, input, "TornadoAttack");

  // Held buttons are overwritten each frame instead of latched, so letting go clears them at the
  // next update.
  fireInput = input.GetButton("Fire1");
  sprintInput = input.GetButton("Sprint");
  lazerInput = input.GetButton("LazerEye");
  hulksmashInput = input.GetButton("HulkSmash");
}

void CharacterInput::OnPhysicsStep() {
  const InputRegistry& input = GetEngine().Input();
  horizontal = input.GetAxis("Horizontal");
  vertical = input.GetAxis("Vertical");
  upDown = input.GetAxis("UpDown");
  rightLeft = input.GetAxis("RightLeft");
  const float mouse_x = input.GetAxis("Mouse X");
  const float mouse_y = input.GetAxis("Mouse Y");

  // Sprint runs forward along the camera without the stick, unless the fire button is held.
  if (sprintInput && !fireInput) vertical = 1.0f;

  // The camera's own vectors as they are: consumers flatten where they need to.
  const Transform* cam = camTrans.Get();
  // Without a camera, directions come from this object's own axes, so movement still works.
  const Vec3 forward = cam ? cam->Forward() : GetTransform().Forward();
  const Vec3 right = cam ? cam->Right() : GetTransform().Right();
  // Not normalised: full forward plus full right has length about 1.41.
  freeMovementDirection = forward * vertical + right * horizontal;
  strafeMovementDirection = forward;

  InputModel& m = inputModel;
  m.jumpInput = jumpInput;
  m.ropeInput = ropeInput;
  m.fireInput = fireInput;
  m.sprintInput = sprintInput;
  m.changeClothInput = changeClothInput;
  m.superKickInput = superKickInput;
  m.fireTorchInput = fireTorchInput;
  m.lazerAttack = lazerInput;
  m.fireBallThrowInput = fireBallThrowInput;
  m.flyingInput = flyingInput;
  m.tornadoInput = torandoInput;
  m.hulkSmash = hulksmashInput;
  m.thunderAttack = thunderAttackInput;
  m.sharkAttack = sharkAttackInput;
  m.runAttack = runAttackInput;
  m.tornadoAttack = tornadoAttackInput;
  m.freeMoveDirection = freeMovementDirection;
  m.strafeMoveDirection = strafeMovementDirection;
  m.horizontal = horizontal;
  // Includes the sprint override: with the stick at rest, sprinting without fire sends 1. The
  // camera receives the same value below.
  m.vertical = vertical;
  m.upDown = upDown;
  m.leftRight = rightLeft;

  if (RobotController* controller = playerController.Get()) controller->Input(inputModel);
  if (RobotCameraController* camera = ropeHeroCamera.Get())
    camera->RotateCamera(mouse_x, mouse_y, horizontal, vertical, rightLeft);
  // Must follow the hand-over, or the presses would be lost before the controller saw them. If
  // several physics steps run in one frame, only the first carries a press.
  ResetInputs();
}

void CharacterInput::ResetInputs() {
  // Held flags are left out on purpose of their kind: OnUpdate refreshes them, and clearing them
  // would break a hold between frames.
  jumpInput = ropeInput = changeClothInput = superKickInput = fireTorchInput = fireBallThrowInput = false;
  flyingInput = torandoInput = thunderAttackInput = sharkAttackInput = runAttackInput = tornadoAttackInput = false;
}

}  // namespace mc
