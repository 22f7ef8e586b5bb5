// GameManager energy for special moves: spending, refilling, the bar and the energy buttons.
#include "core/GameManager.h"

#include <algorithm>

#include "core/GameManagerHelpers.h"
#include "platform/input/TouchButton.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace mc {

using namespace game_manager_detail;

namespace {

constexpr Vec4 kUsable{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Vec4 kDrained{1.0f, 0.0f, 0.0f, 1.0f};

void SetButtonState(const Ref<Button>& button, bool usable) {
  Button* b = button.Get();
  if (!b) return;
  if (Image* image = b->Owner().GetComponent<Image>()) image->SetColor(usable ? kUsable : kDrained);
  b->SetInteractable(usable);
}

}  // namespace

void GameManager::ConsumeEnergy(int EnergyPoints) {
  // Any energy left allows a spend, even one larger than what is left.
  if (Energy <= 0) return;
  Energy = AddSaturated(Energy, -static_cast<long long>(EnergyPoints));
  UpdateEnergyFiller(EnergyPoints, false);
  if (Energy <= 0) {
    ToggleEnergyFunctions(false);
    Energy = 0;
  }
}

void GameManager::AddEnergy(int EnergyPoints) {
  Energy = static_cast<int>(std::min<long long>(static_cast<long long>(Energy) + EnergyPoints, kMaxEnergy));
  UpdateEnergyFiller(EnergyPoints, true);
  ShowIfHidden(EnergyUpTextFlash);
  ShowIfHidden(EnergyShield);
  ToggleEnergyFunctions(true);
}

void GameManager::UpdateEnergyFiller(int Value, bool Positive) {
  Image* bar = EnergyFiller.Get();
  if (!bar) return;
  const float change = kEnergyUnit * static_cast<float>(Value);
  bar->SetFillAmount(bar->FillAmount() + (Positive ? change : -change));
}

void GameManager::ToggleEnergyFunctions(bool State) {
  SetButtonState(GroundSmashButton, State);
  SetButtonState(EnergyLightningButton, State);
  if (Image* jump = JumpButtonSprite.Get()) {
    jump->SetRaycastTarget(State);
    // The colour, not the tint: the jump touch button owns the tint while it is held.
    jump->SetColor(State ? kUsable : kDrained);
  }
  if (TouchButton* jump = JumpButton.Get()) jump->SetEnabled(State);
  if (!State) ShowInteractableTutorialBox(4);
}

}  // namespace mc
