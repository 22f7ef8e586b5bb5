// Small content components of the player forms.
#include "content/vehicles/FormsParts.h"

#include "character/BullController.h"
#include "character/FlightSystem.h"
#include "platform/input/InputRegistry.h"
#include "platform/packages/VehicleController.h"
#include "platform/render/Material.h"
#include "platform/runtime/Engine.h"

namespace mc {

// Small per-frame and on-enable behaviours that join input and vehicle state to the player forms.
// The update methods poll their source and forward to a referenced object, and do nothing once
// that reference is empty. Horse buttons go out as single calls on the press or release, while the
// boost call is repeated each frame the button is held.
void CarBrakeLights::OnUpdate() {
  VehicleController* c = car.Get();
  if (!c || !lamp) return;
  const int lit = (c->brakeInput > 0.0f || c->handbrakeInput > 0.5f) ? 1 : 0;
  // lit_ starts at -1, which matches neither 0 nor 1, so the first update writes the colours.
  if (lit == lit_) return;
  lit_ = lit;
  lamp->SetColor("_EmissionColor", lit ? Vec4(1.0f, 0.1f, 0.05f, 1.0f) : Vec4(0.25f, 0.0f, 0.0f, 1.0f));
  lamp->SetColor(lit ? Vec4(1.0f, 0.15f, 0.1f, 1.0f) : Vec4(0.45f, 0.05f, 0.05f, 1.0f));
}

void FlyingCarBoost::OnUpdate() {
  FlightSystem* f = flight.Get();
  if (f && f->IsActiveAndEnabled() && GetEngine().Input().GetButton("Nitro")) f->SpeedUp();
}

void BullButtons::OnUpdate() {
  BullController* b = bull.Get();
  if (!b || !b->Owner().ActiveInHierarchy()) return;
  const InputRegistry& input = GetEngine().Input();
  if (input.GetButtonDown("HorseAction")) b->AttackBullBtn();
  if (input.GetButtonDown("HorseJump")) b->Jump();
  if (input.GetButtonDown("HorseStomp")) b->JumpBothLegs();
  if (input.GetButtonDown("HorseRun")) b->runningboolt();
  if (input.GetButtonUp("HorseRun")) b->runningboolF();
}

void HideAfterSeconds::OnEnable() { StartSequence(HideLater()); }

Sequence HideAfterSeconds::HideLater() {
  co_await Wait(seconds);
  Owner().SetActive(false);
}

}  // namespace mc
