// GameManager form changes: the twelve changes between robot, car, flying car and horse from one table,
// the tutorial variants, the button cooldown, the particles, the video close step, parking the car and the
// flying car's camera lock.
#include "core/GameManager.h"
#include "core/GameUI.h"

#include <limits>
#include <string>

#include "character/FlightSystem.h"
#include "character/FlightView.h"
#include "character/PlayerIsGroundedCheck.h"
#include "city/ChangeNpcTarget.h"
#include "city/EnemiesSpawnScript.h"
#include "city/RandomPointOnNavMesh.h"
#include "core/GameManagerHelpers.h"
#include "platform/audio/AudioListener.h"
#include "platform/packages/VehicleController.h"
#include "platform/packages/VehicleControls.h"
#include "platform/physics/RigidBody.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Transform.h"

namespace mc {

using namespace game_manager_detail;

// Named, not anonymous: GameManager::FormChange holds these.
namespace forms_detail {

// Each change names its old and new form with these; RunFormChange derives the four player mode
// flags from the new one, so exactly one flag is true afterwards.
enum class FormKind { Robot, Car, FlyingCar, Horse };

// How the new form is turned.
enum class FormTurn {
  KeepPitchRollLocal,  // the new form's own pitch and roll, the old form's heading, in local angles
  KeepPitchRoll,       // the same in world angles
  HeadingOnly,         // (0, old heading, 0)
  // The new form keeps whatever rotation it already had; only its position is taken over.
  Unchanged,
};
// What a change does to MapNavigationActive: leave it as it is, clear it or set it.
enum class FormRoute { Unchanged, Off, On };
// Whether a change schedules DelayDeactiveVideo. IfVideoOn is decided when the change runs, by
// videoonoff being 1.
enum class FormVideo { Never, Always, IfVideoOn };

}  // namespace forms_detail

using forms_detail::FormKind;
using forms_detail::FormRoute;
using forms_detail::FormTurn;
using forms_detail::FormVideo;

// One row of the table below, data only. RunFormChange reads every field, so a difference between
// two changes belongs in a row and not in a branch there.
struct GameManager::FormChange {
  FormKind from;
  FormKind to;
  // Clears the kinematic state on the old form's body, because ActivePlayer has not switched yet
  // when it is read.
  bool release_body;
  // Added to the old form's height when the new form is placed, so that it appears above the spot
  // the old one stood on.
  float lift;
  FormTurn turn;
  FormRoute route;
  // Clears isGrounded on the grounded check, if there is one.
  bool ungrounded;
  // Has RandomPointOnNavMesh pick up the player again, after ActivePlayer has switched.
  bool nav_points;
  // Has EnemiesSpawnScript pick up the player again, after ActivePlayer has switched.
  bool enemy_spawner;
  FormVideo video;
};

namespace {

using FormsRow = GameManager::FormChange;
constexpr FormKind kFormRobot = FormKind::Robot, kFormCar = FormKind::Car, kFormFlying = FormKind::FlyingCar,
                   kFormHorse = FormKind::Horse;

// One row per change: release body, lift, rotation, map route, ungrounded, nav points, enemy spawner, video.
struct FormsTable {
  // Worked example: a robot at (5, 1, 8) with heading 90 puts the car at (5, 3, 8), turned to 90
  // with the car's own pitch and roll.
  static constexpr FormsRow kRobotToCar{kFormRobot, kFormCar, true, 2, FormTurn::KeepPitchRollLocal, FormRoute::Unchanged, true, true, false, FormVideo::Always};
  // Leaves the route flag alone, unlike the car and horse rows into the flying car. The rows out
  // of the flying car set it to On whichever way the form was entered.
  static constexpr FormsRow kRobotToFlyingCar{kFormRobot, kFormFlying, true, 4, FormTurn::KeepPitchRoll, FormRoute::Unchanged, true, false, false, FormVideo::Never};
  // No row with the horse on either side releases the body, and all of them but kHorseToFlyingCar
  // refresh the enemy spawner.
  static constexpr FormsRow kRobotToHorse{kFormRobot, kFormHorse, false, 2, FormTurn::KeepPitchRollLocal, FormRoute::Unchanged, false, true, true, FormVideo::IfVideoOn};
  static constexpr FormsRow kCarToRobot{kFormCar, kFormRobot, true, 2, FormTurn::Unchanged, FormRoute::Unchanged, false, true, false, FormVideo::IfVideoOn};
  static constexpr FormsRow kCarToFlyingCar{kFormCar, kFormFlying, true, 4, FormTurn::HeadingOnly, FormRoute::Off, true, false, false, FormVideo::Never};
  static constexpr FormsRow kCarToHorse{kFormCar, kFormHorse, false, 2, FormTurn::Unchanged, FormRoute::Unchanged, false, true, true, FormVideo::Never};
  static constexpr FormsRow kFlyingCarToRobot{kFormFlying, kFormRobot, true, 2, FormTurn::HeadingOnly, FormRoute::On, false, true, false, FormVideo::Never};
  static constexpr FormsRow kFlyingCarToCar{kFormFlying, kFormCar, true, 2, FormTurn::HeadingOnly, FormRoute::On, true, true, false, FormVideo::Never};
  static constexpr FormsRow kFlyingCarToHorse{kFormFlying, kFormHorse, false, 2, FormTurn::KeepPitchRoll, FormRoute::On, false, true, true, FormVideo::Never};
  static constexpr FormsRow kHorseToRobot{kFormHorse, kFormRobot, false, 2, FormTurn::Unchanged, FormRoute::Unchanged, false, true, true, FormVideo::IfVideoOn};
  static constexpr FormsRow kHorseToCar{kFormHorse, kFormCar, false, 2, FormTurn::KeepPitchRollLocal, FormRoute::Unchanged, false, true, true, FormVideo::Never};
  // Differs from the other two rows into the flying car: the lift is 2 instead of 4, and neither
  // the body nor the grounded flag is touched.
  static constexpr FormsRow kHorseToFlyingCar{kFormHorse, kFormFlying, false, 2, FormTurn::HeadingOnly, FormRoute::Off, false, false, false, FormVideo::Never};
};

// The analytics event depends on the new form alone, so car to robot and horse to robot log the
// same name. The flying car and the horse are logged as Drone and Panthar; renaming the
// enumerators must not change these strings.
const char* FormEventName(FormKind form) {
  switch (form) {
    case FormKind::Robot: return "TransformToRobot";
    case FormKind::Car: return "TransformToCar";
    case FormKind::FlyingCar: return "TransformToDrone";
    case FormKind::Horse: return "TransformToPanthar";
  }
  // Reached only by a value outside the four enumerators.
  return "";
}

// The references of one form inside the manager.
struct FormRefs {
  // Differs from placed for the car alone: CarPlayerForActivation is switched while CarPlayer is
  // moved.
  const Ref<GameObject>& shown;   // switched on and off
  const Ref<GameObject>& placed;  // moved and turned; the position source when it is the old form
  const Ref<GameObject>& camera;
  const Ref<GameObject>& controls;
  const Ref<GameObject>& buttons;
};

// Hands out references to the manager's own members, so the result must not outlive the manager.
// The robot is returned after the switch, which gives every path a result.
FormRefs FormsOf(const GameManager& gm, FormKind form) {
  switch (form) {
    case FormKind::Car:
      return {gm.CarPlayerForActivation, gm.CarPlayer, gm.CarCamera, gm.CarControls, gm.CarTransformationButtons};
    case FormKind::FlyingCar:
      return {gm.FlyingCarPlayer, gm.FlyingCarPlayer, gm.FlyingCarCamera, gm.FlyingCarControls,
              gm.FlyingCarTransformationButtons};
    case FormKind::Horse:
      return {gm.HorseModel, gm.HorseModel, gm.HorseCam, gm.HorseControls, gm.PantharTransformationButtons};
    case FormKind::Robot: break;
  }
  return {gm.RobotPlayer, gm.RobotPlayer, gm.RobotCamera, gm.RobotControls, gm.RobotTransformationButtons};
}

// Does nothing when the craft is gone or carries no FlightSystem.
void FormsSetFlightController(const Ref<GameObject>& craft, bool enabled) {
  if (GameObject* o = craft.Get())
    if (FlightSystem* flight = o->GetComponent<FlightSystem>()) flight->SetEnabled(enabled);
}

// Takes only the heading from the old form. With an own pitch of 5, an own roll of 0 and an old
// heading of 90, the first two cases give (5, 90, 0) and HeadingOnly gives (0, 90, 0).
void FormsTurnNew(Transform& to, const Transform& from, FormTurn turn) {
  switch (turn) {
    // Local angles are relative to each form's parent, so this matches the world variant only
    // while the parents are turned alike.
    case FormTurn::KeepPitchRollLocal: {
      const Vec3 own = EulerAngles(to.LocalRotation());
      to.SetLocalRotation(Euler(own.x, EulerAngles(from.LocalRotation()).y, own.z));
      break;
    }
    case FormTurn::KeepPitchRoll: {
      const Vec3 own = EulerAngles(to.Rotation());
      to.SetRotation(Euler(own.x, EulerAngles(from.Rotation()).y, own.z));
      break;
    }
    // Levels the new form, so a car tilted on a slope does not pass its tilt on to the craft.
    case FormTurn::HeadingOnly: to.SetRotation(Euler(0.0f, EulerAngles(from.Rotation()).y, 0.0f)); break;
    case FormTurn::Unchanged: break;
  }
}

// The camera a form's minimap and indicator use: the car's sits on a child of its camera object.
void FormsShowGroup(const Ref<GameObject>& group) { Show(group, true); }

}  // namespace

void GameManager::CancelPendingTransformationButtons() {
  // A second change inside the cooldown must not let the first one's group come back later.
  CancelInvoke(&GameManager::ActivateRobotTransformationButtons);
  // One line for each form's group, since the pending timer may belong to any earlier change. A
  // new form needs its own line here.
  CancelInvoke(&GameManager::ActivateCarTransformationButtons);
  CancelInvoke(&GameManager::ActivateFlyingCarTransformationButtons);
  CancelInvoke(&GameManager::ActivatePantharTransformationButtons);
  // An older timer would otherwise switch off the particles of the newer change too early.
  CancelInvoke(&GameManager::TurnOffTransformationParticles);
  // The change from robot to flying car waits in sequences instead of Invoke, so CancelInvoke
  // alone would leave its two steps running.
  StopSequence(activate_flying_buttons_);
  StopSequence(particles_off_);
}

// Carries out one row: hide the old form, place and show the new one, switch ActivePlayer and the
// mode flags, restart the cooldown, then notify the other systems. The order matters, as the early
// steps read the old ActivePlayer and the late ones the new. A missing object skips its own step
// and the rest goes on.
void GameManager::RunFormChange(const FormChange& change) {
  const FormRefs from = FormsOf(*this, change.from);
  const FormRefs to = FormsOf(*this, change.to);

  // Must run before ActivePlayer is reassigned, as it is meant for the form being left. A car
  // parked by MakeRigidBodyOnOff, for example, has a kinematic body until this point.
  if (change.release_body)
    if (GameObject* player = ActivePlayer.Get())
      if (RigidBody* body = player->GetComponent<RigidBody>()) body->SetKinematic(false);

  // Only the robot gets the crosshair back, further down and only with a gun selected.
  if (change.from == FormKind::Robot || change.from == FormKind::Horse) Show(Crosshair, false);
  Show(from.controls, false);
  Show(from.shown, false);

  GameObject* source = from.placed.Get();
  GameObject* placed = to.placed.Get();
  // With either object gone the new form stays where it was, but it is still shown and made
  // active.
  if (source && placed) {
    Transform& t = placed->GetTransform();
    t.SetPosition(source->GetTransform().Position() + Vec3(0.0f, change.lift, 0.0f));
    FormsTurnNew(t, source->GetTransform(), change.turn);
  }
  // Flight is enabled before the craft is shown below, and disabled when the craft is the form
  // being left.
  if (change.to == FormKind::FlyingCar) FormsSetFlightController(FlyingCarPlayer, true);
  if (change.from == FormKind::FlyingCar) FormsSetFlightController(FlyingCarPlayer, false);

  Show(to.shown, true);
  // The new camera goes on before the old one goes off, so the two are never both off in between.
  Show(to.camera, true);
  Show(from.camera, false);

  if (GameObject* particles = TransformationParticles.Get()) {
    // The new form has been lifted by now, so the particles appear at its raised position.
    if (placed) particles->GetTransform().SetPosition(placed->GetTransform().Position());
    particles->SetActive(true);
  }
  // Only the old form's group can be showing; hiding all four leaves none.
  for (const Ref<GameObject>* group : {&RobotTransformationButtons, &CarTransformationButtons,
                                       &FlyingCarTransformationButtons, &PantharTransformationButtons})
    Show(*group, false);
  Show(to.controls, true);

  // Everything below that asks for the player, such as SpawnFlyingEnemies, relies on this
  // assignment having been made.
  ActivePlayer = to.placed;
  // The minimap follows the new form and its camera.
  if (GameUI* maps = GameUI::Instance.Get(); maps && placed && to.camera) {
    maps->UpdateCameraAndPlayer(to.camera->GetTransform(), placed->GetTransform());
    maps->ShowMiniMapUI();
  }

  // All four flags are written on every change, which keeps them exclusive. They must be set
  // before SpawnFlyingEnemies, which returns at once while PlayerFlightMode is false.
  PlayerRobotMode = change.to == FormKind::Robot;
  PlayerCarMode = change.to == FormKind::Car;
  PlayerFlightMode = change.to == FormKind::FlyingCar;
  PlayerHorseMode = change.to == FormKind::Horse;
  if (change.to == FormKind::FlyingCar && !TutorialActive) SpawnFlyingEnemies();
  // On and Off overwrite the flag; Unchanged keeps the value from before the change.
  if (change.route != FormRoute::Unchanged) MapNavigationActive = change.route == FormRoute::On;
  DisconnectStickyInput();
  // With CurrentGun at 0 the crosshair stays hidden.
  if (change.to == FormKind::Robot && CurrentGun > 0) Show(Crosshair, true);

  // Has to come before the scheduling below, or it would cancel the timers just started.
  CancelPendingTransformationButtons();
  // The delays are the same constants on both paths. The sequence only hides the particles, while
  // the invoked TurnOffTransformationParticles also moves them back to the origin.
  if (change.from == FormKind::Robot && change.to == FormKind::FlyingCar) {
    activate_flying_buttons_ = StartSequence(wfsActivateFlyingCarTransformationButtons());
    particles_off_ = StartSequence(wfsTurnOffTransformationParticles());
  } else {
    // Only the new form's buttons come back after the cooldown; until then no group is showing, so
    // no further change can be started from them.
    switch (change.to) {
      case FormKind::Robot:
        Invoke(&GameManager::ActivateRobotTransformationButtons, kTransformationCooldown);
        break;
      case FormKind::Car: Invoke(&GameManager::ActivateCarTransformationButtons, kTransformationCooldown); break;
      case FormKind::FlyingCar:
        Invoke(&GameManager::ActivateFlyingCarTransformationButtons, kTransformationCooldown);
        break;
      case FormKind::Horse:
        Invoke(&GameManager::ActivatePantharTransformationButtons, kTransformationCooldown);
        break;
    }
    Invoke(&GameManager::TurnOffTransformationParticles, kTransformationParticlesTime);
  }
  LogAnalytics(FormEventName(change.to));

  if (change.ungrounded)
    if (PlayerIsGroundedCheck* grounded = PlayerIsGroundedCheck::Instance.Get()) grounded->isGrounded = false;
  if (change.nav_points)
    if (RandomPointOnNavMesh* points = RandomPointOnNavMesh::Instance.Get()) points->SetActivePlayer();
  if (change.enemy_spawner)
    if (EnemiesSpawnScript* spawner = EnemiesSpawnScript::Instance.Get()) spawner->GetPlayer();
  // For example, kHorseToRobot schedules the close step with videoonoff at 1 and skips it at 0,
  // while kRobotToCar schedules it either way.
  if (change.video == FormVideo::Always || (change.video == FormVideo::IfVideoOn && videoonoff == 1))
    Invoke(&GameManager::DelayDeactiveVideo, 0.0f);
  // Raised last, so that listeners find ActivePlayer and the mode flags already on the new form.
  ChangeNpcTarget::OnNpcTargetChange.Raise();
}

// These twelve entries only choose a row. RunFormChange does not compare the row's old form with
// the mode flags, so the caller must pick the entry that matches the present form.
void GameManager::TransformRobotToCar() { RunFormChange(FormsTable::kRobotToCar); }
void GameManager::TransformRobotToFlyingCar() { RunFormChange(FormsTable::kRobotToFlyingCar); }
void GameManager::TransformRobotToHorse() { RunFormChange(FormsTable::kRobotToHorse); }
void GameManager::TransformCarToRobot() { RunFormChange(FormsTable::kCarToRobot); }
void GameManager::TransformCarToFlyingCar() { RunFormChange(FormsTable::kCarToFlyingCar); }
void GameManager::TransformCarToHorse() { RunFormChange(FormsTable::kCarToHorse); }
void GameManager::TransformFlyingCarToRobot() { RunFormChange(FormsTable::kFlyingCarToRobot); }
void GameManager::TransformFlyingCarToCar() { RunFormChange(FormsTable::kFlyingCarToCar); }
void GameManager::TransformFlyingCarToHorse() { RunFormChange(FormsTable::kFlyingCarToHorse); }
void GameManager::TransformHorseToRobot() { RunFormChange(FormsTable::kHorseToRobot); }
void GameManager::TransformHorseToCar() { RunFormChange(FormsTable::kHorseToCar); }
void GameManager::TransformHorseToFlyingCar() { RunFormChange(FormsTable::kHorseToFlyingCar); }

// ---------------------------------------------------------------------------------------------------------
// Tutorial variants: they change the visible form only; ActivePlayer, the flags and the minimap stay.

namespace {

// Uses a lift of 2 for each tutorial change, also into the flying car, where the table uses 4 from
// the car. With either object missing nothing moves.
void FormsPlaceTutorial(GameObject* from, GameObject* to, FormTurn turn) {
  if (!from || !to) return;
  Transform& t = to->GetTransform();
  t.SetPosition(from->GetTransform().Position() + Vec3(0.0f, 2.0f, 0.0f));
  FormsTurnNew(t, from->GetTransform(), turn);
}

}  // namespace

// Shows CarPlayer itself, not CarPlayerForActivation as the table change does, and leaves the
// car's controls off.
void GameManager::TransformRobotToCarTutorial() {
  Show(Crosshair, false);
  Show(RobotControls, false);
  Show(RobotPlayer, false);
  FormsPlaceTutorial(RobotPlayer.Get(), CarPlayer.Get(), FormTurn::KeepPitchRollLocal);
  Show(CarPlayer, true);
  Show(CarCamera, true);
  Show(RobotCamera, false);
  if (GameObject* particles = TransformationParticles.Get()) {
    if (GameObject* car = CarPlayer.Get()) particles->GetTransform().SetPosition(car->GetTransform().Position());
    particles->SetActive(true);
  }
  // Both groups stay hidden, since this variant schedules no button group to come back.
  Show(CarTransformationButtons, false);
  Show(RobotTransformationButtons, false);
  Invoke(&GameManager::TurnOffTransformationParticles, kTransformationParticlesTime);
}

// The only tutorial variant that also shows the new form's controls.
void GameManager::TransformCarToFlyingCarTutorial() {
  Show(CarControls, false);
  Show(CarPlayer, false);
  FormsPlaceTutorial(CarPlayer.Get(), FlyingCarPlayer.Get(), FormTurn::HeadingOnly);
  FormsSetFlightController(FlyingCarPlayer, true);
  Show(FlyingCarPlayer, true);
  Show(FlyingCarCamera, true);
  Show(CarCamera, false);
  // An offset above the craft, not a position. A car at height 1 puts the craft at 3 and the
  // particles at 5.
  TransformationParticlesPosNew = Vec3(0.0f, 2.0f, 0.0f);
  if (GameObject* particles = TransformationParticles.Get()) {
    if (GameObject* craft = FlyingCarPlayer.Get())
      particles->GetTransform().SetPosition(craft->GetTransform().Position() + TransformationParticlesPosNew);
    particles->SetActive(true);
  }
  Show(CarTransformationButtons, false);
  Show(FlyingCarControls, true);
  Invoke(&GameManager::TurnOffTransformationParticles, kTransformationParticlesTime);
}

void GameManager::TransformFlyingCarToRobotTutorial() {
  Show(FlyingCarControls, false);
  Show(FlyingCarPlayer, false);
  // The robot keeps its own rotation here, where kFlyingCarToRobot would give it the craft's
  // heading.
  FormsPlaceTutorial(FlyingCarPlayer.Get(), RobotPlayer.Get(), FormTurn::Unchanged);
  FormsSetFlightController(FlyingCarPlayer, false);
  Show(RobotPlayer, true);
  Show(RobotCamera, true);
  Show(FlyingCarCamera, false);
  if (GameObject* particles = TransformationParticles.Get()) {
    if (GameObject* robot = RobotPlayer.Get()) particles->GetTransform().SetPosition(robot->GetTransform().Position());
    particles->SetActive(true);
  }
  Show(RobotTransformationButtons, false);
  // The one tutorial variant that assigns ActivePlayer; the mode flags still stay as they are.
  ActivePlayer = RobotPlayer;
  if (CurrentGun > 0) Show(Crosshair, true);
  Invoke(&GameManager::TurnOffTransformationParticles, kTransformationParticlesTime);
}

// Turns the horse to the car's heading, where kCarToHorse leaves its rotation unchanged.
void GameManager::TransformCarToHorseTutorial() {
  Show(CarControls, false);
  Show(CarPlayer, false);
  FormsPlaceTutorial(CarPlayer.Get(), HorseModel.Get(), FormTurn::HeadingOnly);
  Show(HorseModel, true);
  Show(HorseCam, true);
  Show(CarCamera, false);
  if (GameObject* particles = TransformationParticles.Get()) {
    if (GameObject* horse = HorseModel.Get()) particles->GetTransform().SetPosition(horse->GetTransform().Position());
    particles->SetActive(true);
  }
  Show(CarTransformationButtons, false);
  Invoke(&GameManager::TurnOffTransformationParticles, kTransformationParticlesTime);
}

// ---------------------------------------------------------------------------------------------------------
// Support operations.

void GameManager::ActivateRobotTransformationButtons() { FormsShowGroup(RobotTransformationButtons); }
// Each form has its own method without arguments because Invoke and CancelInvoke identify a
// pending call by the method pointer.
void GameManager::ActivateCarTransformationButtons() { FormsShowGroup(CarTransformationButtons); }
void GameManager::ActivateFlyingCarTransformationButtons() { FormsShowGroup(FlyingCarTransformationButtons); }
void GameManager::ActivatePantharTransformationButtons() { FormsShowGroup(PantharTransformationButtons); }

// RunFormChange keeps the returned handle in activate_flying_buttons_, which is what lets a later
// change stop the wait.
Sequence GameManager::wfsActivateFlyingCarTransformationButtons() {
  co_await Wait(kTransformationCooldown);
  Show(FlyingCarTransformationButtons, true);
}

Sequence GameManager::wfsTurnOffTransformationParticles() {
  co_await Wait(kTransformationParticlesTime);
  Show(TransformationParticles, false);
}

void GameManager::TurnOffTransformationParticles() {
  if (GameObject* particles = TransformationParticles.Get()) {
    particles->SetActive(false);
    // The next change moves the particles to the new form before switching them on, so the origin
    // is only a resting place.
    particles->GetTransform().SetPosition(Vec3(0.0f));
  }
}

// Hides every transformation video with its canvas and resumes the sound. It does not look at
// isVideoPlaying first, so the sound is unpaused even when no video was showing.
void GameManager::DelayDeactiveVideo() {
  for (const Ref<GameObject>* video :
       {&CanvasTransformation, &Robot2HorseRender, &Car2RobotRender, &Horse2RobotRender, &Robot2CarRender,
        &Car2RobotVideo, &Horse2RobotVideo, &Robot2CarVideo, &Robot2HorseVideo})
    Show(*video, false);
  isVideoPlaying = false;
  AudioListener::SetPaused(GetEngine(), false);
}

// With true, parks the car: stop collider on, body kinematic, engine silent. With false, lets it
// go again. In any other form it does nothing.
void GameManager::MakeRigidBodyOnOff(bool onOff) {
  if (!PlayerCarMode) return;
  Show(CarStopCollider, onOff);
  GameObject* car = CarPlayer.Get();
  if (!car) return;
  if (RigidBody* body = car->GetComponent<RigidBody>()) body->SetKinematic(onOff);
  if (VehicleController* controller = car->GetComponent<VehicleController>()) {
    // Gas, brakes and engine speed are reset in both directions, so a released car starts from
    // standstill and not with the input it was parked with.
    controller->gasInput = 0.0f;
    controller->handbrakeInput = 1.0f;
    controller->brakeInput = 1.0f;
    controller->engineRPM = 0.0f;
    controller->ResetCar();
    // 0.4 is the volume a released car gets, whatever value it had before parking.
    controller->maxEngineSoundVolume = onOff ? 0.0f : 0.4f;
  }
  if (GameObject* controls = CarControls.Get())
    if (VehicleControls* pedals = controls->GetComponent<VehicleControls>()) pedals->ResetInputs();
}

// Forces the camera movement and schedules the release after UnlockTime. Without a camera object
// nothing is scheduled.
void GameManager::LockFlyingCarCamera(float UnlockTime) {
  GameObject* camera = FlyingCarCamera.Get();
  if (!camera) return;
  if (FlightView* view = camera->GetComponent<FlightView>()) view->ForceCameraMovement = true;
  Invoke(&GameManager::UnlockFlyingCarCamera, UnlockTime);
}

void GameManager::UnlockFlyingCarCamera() {
  if (GameObject* camera = FlyingCarCamera.Get())
    if (FlightView* view = camera->GetComponent<FlightView>()) view->ForceCameraMovement = false;
}

// Works on two places: the pedal flag on the car's controls and the gas input on the active
// player's vehicle. Releasing sets the gas to 0, and a form without a VehicleController skips the
// second step.
void GameManager::NosPressed(bool nosOn) {
  if (GameObject* controls = CarControls.Get())
    if (VehicleControls* pedals = controls->GetComponent<VehicleControls>()) pedals->gasPedalPressed = nosOn;
  if (GameObject* player = ActivePlayer.Get())
    if (VehicleController* controller = player->GetComponent<VehicleController>())
      controller->gasInput = nosOn ? 1.0f : 0.0f;
}

// Launches at most one enemy per call and schedules itself again. With a maximum of 3, none active
// and enough in the pool, launches come at 0, 2 and 4 seconds, and the call at 6 ends the chain.
void GameManager::SpawnFlyingEnemies() {
  // Also ends a chain still pending from the flying car once the player has changed into another
  // form.
  if (ActiveFlyingEnemies >= MaximumNumberOfFlyingEnemies || !PlayerFlightMode) return;
  GameObject* player = ActivePlayer.Get();
  if (!player) return;
  // Each check stops the launches until the next trigger (a change into the flying car, a flying enemy's
  // death): nothing is scheduled after a skip.
  if (FlyingEnemyPool.empty()) {
    // Each launch removes an entry, so the pool can run out in ordinary play; hence a plain
    // message and not a warning.
    GetLog().Info("SpawnFlyingEnemies: FlyingEnemyPool is empty; nothing launches");
    return;
  }
  if (FlyingSpawnPoints.empty() || DistanceToFlyingSpawnPoints.size() != FlyingSpawnPoints.size()) {
    // A longer scratch array would take part in the choice with stale values, a shorter one overrun.
    GetLog().Warning("SpawnFlyingEnemies: " + std::to_string(DistanceToFlyingSpawnPoints.size()) +
                     " DistanceToFlyingSpawnPoints slots for " + std::to_string(FlyingSpawnPoints.size()) +
                     " FlyingSpawnPoints; nothing launches");
    return;
  }
  for (size_t i = 0; i < FlyingSpawnPoints.size(); ++i) {
    GameObject* point = FlyingSpawnPoints[i].Get();
    // A point that has gone is never the choice.
    DistanceToFlyingSpawnPoints[i] = point ? Distance(player->GetTransform().Position(), point->GetTransform().Position())
                                           : std::numeric_limits<float>::max();
  }
  // The index is valid for FlyingSpawnPoints only because both arrays were checked to have the
  // same, non-zero size.
  const int index = GetIndexOfLowestValue(DistanceToFlyingSpawnPoints);
  GameObject* point = FlyingSpawnPoints[static_cast<size_t>(index)].Get();
  // Happens when every point has gone, as all distances then hold the maximum and one of them is
  // still chosen.
  if (!point) {
    GetLog().Warning("SpawnFlyingEnemies: the chosen spawn point is gone; nothing launches");
    return;
  }
  GameObject* enemy = FlyingEnemyPool.front().Get();
  // The entry leaves the pool before it is tested, so a vanished enemy is dropped instead of
  // blocking the front. It is not counted, and the next entry gets its turn two seconds later.
  FlyingEnemyPool.erase(FlyingEnemyPool.begin());
  if (enemy) {
    enemy->GetTransform().SetPositionAndRotation(point->GetTransform().Position(), kIdentity);
    enemy->SetActive(true);
    ++ActiveFlyingEnemies;
  }
  Invoke(&GameManager::SpawnFlyingEnemies, 2.0f);
}

// Only reports: each unset reference gets its own error, and the changes still run without it.
void GameManager::CheckFormReferences() {
  // A scene with the robot alone has no changes to make.
  if (!CarPlayer && !FlyingCarPlayer && !HorseModel) return;
  struct Needed {
    const char* name;
    // Refers to the manager's member without copying it; the table lives only for this call.
    const Ref<GameObject>& ref;
  };
  // Matches what FormsOf hands out, plus the particles. A reference added there needs a line here
  // to be reported.
  const Needed needed[] = {
      {"RobotPlayer", RobotPlayer},
      {"CarPlayer", CarPlayer},
      {"CarPlayerForActivation", CarPlayerForActivation},
      {"FlyingCarPlayer", FlyingCarPlayer},
      {"HorseModel", HorseModel},
      {"RobotCamera", RobotCamera},
      {"CarCamera", CarCamera},
      {"FlyingCarCamera", FlyingCarCamera},
      {"HorseCam", HorseCam},
      {"RobotControls", RobotControls},
      {"CarControls", CarControls},
      {"FlyingCarControls", FlyingCarControls},
      {"HorseControls", HorseControls},
      {"RobotTransformationButtons", RobotTransformationButtons},
      {"CarTransformationButtons", CarTransformationButtons},
      {"FlyingCarTransformationButtons", FlyingCarTransformationButtons},
      {"PantharTransformationButtons", PantharTransformationButtons},
      {"TransformationParticles", TransformationParticles},
  };
  for (const Needed& n : needed)
    if (!n.ref) GetLog().Error(std::string("GameManager: the form changes need ") + n.name + ", which the scene does not set; its steps are skipped");
}

}  // namespace mc
