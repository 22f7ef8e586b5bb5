// GameManager hint box: the short messages the service points, the energy warning and the city show.
#include "core/GameManager.h"

#include "core/GameManagerHelpers.h"
#include "platform/ui/Text.h"

namespace mc {

using namespace game_manager_detail;

namespace {

// A missing entry of the scene's text list shows an empty box rather than failing.
std::string HintEntry(const std::vector<std::string>& texts, std::size_t index) {
  return index < texts.size() ? texts[index] : std::string();
}

}  // namespace

void GameManager::ShowInteractableTutorialBox(int MessageIdentifier) {
  ShowIfHidden(InteractableTutorialWindow);
  Text* text = InteractableTutorialText.Get();
  if (!text) return;
  switch (MessageIdentifier) {
    case 1: text->SetText(HintEntry(InteractableTutorialTexts, 3)); break;
    case 2: text->SetText(HintEntry(InteractableTutorialTexts, 1)); break;
    case 3: text->SetText(HintEntry(InteractableTutorialTexts, 0)); break;
    case 4: text->SetText("Go To An Energy Charger To Restore Energy For Special Moves."); break;
    case 5: text->SetText("Go To An Energy Charger To Recharge AMMO."); break;
    case 6: text->SetText(HintEntry(InteractableTutorialTexts, 2)); break;
    case 7: text->SetText("Use the Cell phone buttons to Play mission!"); break;
    default: break;  // any other id only shows the window
  }
}

void GameManager::CloseInteractableTutorialBox() { Show(InteractableTutorialWindow, false); }

}  // namespace mc
