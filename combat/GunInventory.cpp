// The gun-selection screen's stepping, selection and preview spin.
#include "combat/GunInventory.h"

#include <cmath>

#include "core/GameManager.h"
#include "platform/input/InputRegistry.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace mc {

// Steps through paired previews and stats, and spins the preview on show. CurrentIndex is the
// shared state: the stepping methods hide the old preview before changing it, then UpdateGun fills
// the texts and bars and shows the new one. SelectGun passes the index to GameManager, while Back
// closes the screen without passing anything.
void GunInventory::OnCreate() { UpdateGun(); }

int GunInventory::Count() const {
  // The previews and their stats go together: a longer list on either side is never stepped into.
  if (Guns.size() != GunsData.size() && !reported_) {
    GetLog().Info("GunInventory: " + std::to_string(Guns.size()) + " previews but " +
                  std::to_string(GunsData.size()) + " stats; only the pairs are shown");
    // Count runs on every step, so the flag limits the mismatch message to one per component, even
    // from a const method.
    const_cast<GunInventory*>(this)->reported_ = true;
  }
  return static_cast<int>(Guns.size() < GunsData.size() ? Guns.size() : GunsData.size());
}

void GunInventory::ShowPreview(int index, bool on) {
  if (index < 0 || index >= static_cast<int>(Guns.size())) return;
  if (GameObject* preview = Guns[static_cast<size_t>(index)].Get()) preview->SetActive(on);
}

void GunInventory::UpdateGun() {
  if (CurrentIndex < 0 || CurrentIndex >= Count()) return;
  const GunStats* stats = GunsData[static_cast<size_t>(CurrentIndex)].Get();
  // Missing stats leave the previous name and bars in place, but the preview is still shown.
  if (stats) {
    if (Text* name = GunNameText.Get()) name->SetText(stats->Name);
    if (Image* bar = PowerFiller.Get()) bar->SetFillAmount(stats->Power);
    if (Image* bar = DamageFiller.Get()) bar->SetFillAmount(stats->Damage);
    if (Image* bar = RangeFiller.Get()) bar->SetFillAmount(stats->Range);
    if (Image* bar = ReloadFiller.Get()) bar->SetFillAmount(stats->Reload);
  }
  ShowPreview(CurrentIndex, true);
}

void GunInventory::NextItem() {
  // With three pairs, index 2 stops here; with none, Count() - 1 is -1 and index 0 stops too.
  if (CurrentIndex >= Count() - 1) return;
  ShowPreview(CurrentIndex, false);
  ++CurrentIndex;
  UpdateGun();
}

void GunInventory::PreviousItem() {
  if (CurrentIndex <= 0) return;
  ShowPreview(CurrentIndex, false);
  --CurrentIndex;
  UpdateGun();
}

void GunInventory::ResetList() {
  CurrentIndex = 0;
  // Runs over the whole Guns list rather than Count(), so previews without matching stats are
  // hidden as well.
  for (int i = 0; i < static_cast<int>(Guns.size()); ++i) ShowPreview(i, false);
  // The name and bars follow the preview back to the first gun.
  UpdateGun();
}

void GunInventory::SelectGun() {
  GetLog().Info("Current Gun Index is " + std::to_string(CurrentIndex));
  GameManager* gm = GameManager::Instance.Get();
  if (!gm) return;
  gm->CurrentGun = CurrentIndex;
  gm->CloseInventory();
  gm->ActivateGun(CurrentIndex);
}

void GunInventory::Back() {
  if (GameManager* gm = GameManager::Instance.Get()) gm->CloseInventory();
}

void RotateAroundGun::OnStart() {
  rotaion = GetTransform().LocalRotation();
  rotationInitilized = true;
}

// An enable before OnStart has no saved pose to restore; later ones undo the spin left from the
// last showing.
void RotateAroundGun::OnEnable() {
  if (rotationInitilized) GetTransform().SetLocalRotation(rotaion);
}

void RotateAroundGun::OnUpdate() {
  if (!canRotate) return;
  const float axis = GetEngine().Input().GetAxis("Mouse X");
  // At speed 50, an axis of 0.5 turns 25 degrees per second and -0.5 turns as fast the other way,
  // while 0.2 falls back to the idle 20.
  const float rate = std::fabs(axis) > kSwipeDeadZone ? axis * speed : kIdleSpeed;
  // The screen is shown while the game is paused, so the spin runs on real frame time.
  const float dt = GetTime().UnscaledDeltaTime();
  Transform& t = GetTransform();
  t.SetLocalRotation(Euler(0.0f, rate * dt, 0.0f) * t.LocalRotation());
}

}  // namespace mc
