// TornadoAbility: the toggle, the meter and the body swap; the meter bar.
#include "combat/TornadoAbility.h"

#include "character/RobotController.h"
#include "core/EventManager.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/Slider.h"

namespace mc {

using KVL::EventManager;

// Runs a toggled form that swaps the robot's body for a tornado object while a meter lasts. The
// fixed step reads the input, flips the state, drains or refills the meter and copies the state to
// the controller. Starting and ending swap the objects and buttons and announce the change; both
// read the state flag, so it must be set before they are called. A global event or the robot's
// death forces the end from outside the step.
TornadoAbility::~TornadoAbility() { Unsubscribe(); }

void TornadoAbility::OnDestroy() { Unsubscribe(); }

void TornadoAbility::Unsubscribe() {
  if (!subscribed_) return;
  EventManager::endTornadoEvent.Remove(this, &TornadoAbility::HardEndTornado);
  subscribed_ = false;
}

void TornadoAbility::InitAbility(RobotController& controller) {
  CharacterAbility::InitAbility(controller);
  // Guards against a second subscription if initialisation runs again; Unsubscribe clears the
  // flag, so destruction can call it twice.
  if (!subscribed_) {
    EventManager::endTornadoEvent.Add(this, &TornadoAbility::HardEndTornado);
    subscribed_ = true;
  }
  tornadoLocalTimer = torandoTimer;
}

bool TornadoAbility::ChangeDoAction() const {
  const RobotController* c = Controller();
  return c && tornadoLocalTimer > kStartAbove && isDoingTornado && !c->customAction && c->isGrounded && !c->isDead;
}

void TornadoAbility::FixedUpdateSteps() {
  // While the ability is inactive the meter neither drains nor refills.
  if (!isAbilityActive) return;
  RobotController* c = Controller();
  if (!c) return;
  const float delta = c->delta;
  tornadoInput = c->actualInput.tornadoInput;
  if (tornadoInput) {
    const bool was_on = isDoingTornado;
    // Flipped before the start check because ChangeDoAction requires the flag to be set already; a
    // refused start puts it back. Switching off has no conditions.
    isDoingTornado = !isDoingTornado;
    if (was_on) {
      EndTornado();
    } else if (ChangeDoAction()) {
      StartTornado();
    } else {
      isDoingTornado = false;
    }
  }
  if (isDoingTornado) {
    tornadoLocalTimer -= delta;
    // From a full 10 the form lasts about 8 seconds, and refilling from 2 to past the 5 needed to
    // start takes about 3.
    if (tornadoLocalTimer < kStopBelow) {
      isDoingTornado = false;
      EndTornado();
    }
    if (GameObject* tornado = tornadoPower.Get()) {
      Transform& t = tornado->GetTransform();
      t.SetRotation(t.Rotation() * Euler(0.0f, delta * kSpinRate, 0.0f));
    }
  } else {
    // Clamped to a full meter: 9.99 plus 0.02 gives 10, not 10.01.
    tornadoLocalTimer = tornadoLocalTimer + delta < torandoTimer ? tornadoLocalTimer + delta : torandoTimer;
  }
  c->isTornadoActive = isDoingTornado;
}

void TornadoAbility::StartTornado() {
  if (GameObject* tornado = tornadoPower.Get()) tornado->SetActive(true);
  if (GameObject* body = actualPlayer.Get()) body->SetActive(false);
  ActiveDeactiveButton(isDoingTornado);
  EventManager::DoFireOnTornadoValueChange(isDoingTornado);
}

void TornadoAbility::EndTornado() {
  if (GameObject* tornado = tornadoPower.Get()) tornado->SetActive(false);
  if (GameObject* body = actualPlayer.Get()) body->SetActive(true);
  ActiveDeactiveButton(isDoingTornado);
  EventManager::DoFireOnTornadoValueChange(isDoingTornado);
}

// The two lists are always set to opposite states, so one call swaps both groups.
void TornadoAbility::ActiveDeactiveButton(bool isT) {
  for (const Ref<GameObject>& b : buttonToTurnOn)
    if (GameObject* o = b.Get()) o->SetActive(isT);
  for (const Ref<GameObject>& b : buttonToTurnOff)
    if (GameObject* o = b.Get()) o->SetActive(!isT);
}

// Works whether or not a tornado is running, and still fires the change event. It clears the
// controller's flag itself instead of waiting for the next fixed step, and leaves the meter as it
// is.
void TornadoAbility::HardEndTornado() {
  isDoingTornado = false;
  if (GameObject* tornado = tornadoPower.Get()) tornado->SetActive(false);
  if (GameObject* body = actualPlayer.Get()) body->SetActive(true);
  if (RobotController* c = Controller()) c->isTornadoActive = false;
  ActiveDeactiveButton(false);
  EventManager::DoFireOnTornadoValueChange(false);
}

void TornadoUIUpdater::OnStart() {
  // An assigned ability wins; otherwise one on the same object is used.
  if (!ability)
    if (TornadoAbility* found = GetComponent<TornadoAbility>()) ability = RefOf(*found);
  TornadoAbility* a = ability.Get();
  if (!a) return;
  totalTornadoPower = a->torandoTimer;
  currentTornadoPower = a->tornadoLocalTimer;
  if (Slider* bar = slider.Get()) {
    // The range is set once here, so a later change to the full meter does not rescale the bar.
    bar->SetRange(0.0f, totalTornadoPower);
    bar->SetValue(currentTornadoPower);
  }
}

void TornadoUIUpdater::OnLateUpdate() {
  TornadoAbility* a = ability.Get();
  Slider* bar = slider.Get();
  if (!a || !bar) return;
  currentTornadoPower = a->tornadoLocalTimer;
  bar->SetValue(currentTornadoPower);
}

}  // namespace mc
