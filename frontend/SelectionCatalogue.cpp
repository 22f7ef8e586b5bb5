// SelectionCatalogue: browsing, lock state and buying, shared by the three catalogues.
#include "frontend/SelectionCatalogue.h"

#include <algorithm>

#include "core/PlayerPrefsKeys.h"
#include "frontend/MainMenu.h"
#include "frontend/RobotStats.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace mc {
namespace {

void CatalogueShow(const Ref<GameObject>& o, bool shown) {
  if (GameObject* object = o.Get()) object->SetActive(shown);
}

}  // namespace

int SelectionCatalogue::EntryCount() const { return Count(); }

// Returns null for an index outside the list as well as for an entry that is gone, so callers need
// just one check.
CatalogueEntry* SelectionCatalogue::CurrentEntry() const {
  if (CurrentIndex < 0 || CurrentIndex >= Count()) return nullptr;
  return Entry(CurrentIndex);
}

void SelectionCatalogue::ShowModel(int index, bool shown) const {
  // Only switching on is blocked here; a request to hide goes through in every catalogue.
  if (!ActivatesModels() && shown) return;
  if (GameObject* model = Model(index)) model->SetActive(shown);
}

void SelectionCatalogue::LockedItem(bool Status) {
  CatalogueShow(NextButton, !Status);
  CatalogueShow(BuySingleItemButton, Status);
  CatalogueShow(Locked, Status);
}

// Redraws everything for CurrentIndex, then stores that index, whether or not the entry is
// unlocked. An index outside the list is first reset to 0.
void SelectionCatalogue::UpdateEntry() {
  const int count = Count();
  if (count == 0) return;  // an empty catalogue shows nothing and stores nothing
  if (CurrentIndex < 0 || CurrentIndex >= count) {
    GetLog().Warning("Catalogue " + Owner().Name() + ": index " + std::to_string(CurrentIndex) +
                     " is outside its " + std::to_string(count) + " entries; showing the first");
    CurrentIndex = 0;
  }
  CatalogueEntry* entry = Entry(CurrentIndex);
  // Leaves before the store below, so the last selection written stays.
  if (!entry) return;
  const View view = GetView();
  if (view.name) view.name->SetText(entry->Name);
  const std::array<float, 4> bars = entry->Bars();
  for (std::size_t i = 0; i < bars.size(); ++i)
    if (view.bars[i]) view.bars[i]->SetFillAmount(std::clamp(bars[i], 0.0f, 1.0f));
  if (view.price) view.price->SetText(PriceText(entry->UnlockPrice));
  LockedItem(!entry->IsUnlocked);
  ShowModel(CurrentIndex, true);
  EntryShown(CurrentIndex);
  GetEngine().Prefs().SetInt(SelectionKey(), CurrentIndex);
}

void SelectionCatalogue::NextItem() {
  const int count = Count();
  if (count == 0) return;
  // Must come before the index moves, since the model to hide is the one at the old index.
  ShowModel(CurrentIndex, false);
  // With three entries, 0, 1, 2 lead to 1, 2, 0; an index outside the list also leads to 0.
  CurrentIndex = CurrentIndex + 1 >= count || CurrentIndex < 0 ? 0 : CurrentIndex + 1;
  UpdateEntry();
}

void SelectionCatalogue::PreviousItem() {
  const int count = Count();
  if (count == 0) return;
  ShowModel(CurrentIndex, false);
  // With three entries, 2, 1, 0 lead to 1, 0, 2; an index outside the list leads to the last
  // entry.
  CurrentIndex = CurrentIndex <= 0 || CurrentIndex >= count ? count - 1 : CurrentIndex - 1;
  UpdateEntry();
}

// Hides the models and goes back to the first entry without drawing or storing it; that takes a
// following UpdateEntry.
void SelectionCatalogue::ResetList() {
  CurrentIndex = 0;
  for (int i = 0; i < Count(); ++i)
    if (GameObject* model = Model(i)) model->SetActive(false);
}

void SelectionCatalogue::Buy() {
  CatalogueEntry* entry = CurrentEntry();
  if (!entry) return;
  if (entry->IsUnlocked) {
    // Already bought (a second tap where the buy button was): nothing is charged.
    LockedItem(false);
    return;
  }
  PrefStore& prefs = GetEngine().Prefs();
  const int coins = prefs.GetInt(PlayerPrefsKeys::kCoins, 0);
  // A negative price counts as 0, so a purchase cannot add coins.
  const int price = std::max(0, entry->UnlockPrice);
  // An exact balance is enough: 500 coins at a price of 500 leave 0.
  if (coins < price) {
    CatalogueShow(NoCashWindow, true);
    return;
  }
  // The flag and the stored key change together, because OnCreate reads the key only once and the
  // running catalogue goes by the flag.
  entry->IsUnlocked = true;
  prefs.SetInt(entry->UnlockKey(), 1);
  LockedItem(false);
  prefs.SetInt(PlayerPrefsKeys::kCoins, coins - price);
  // Called after the reduced balance is stored, so the menu is not refreshed ahead of the charge.
  if (MainMenu* menu = MainMenuController.Get()) menu->UpdateEconomy();
  prefs.SetInt(SelectionKey(), CurrentIndex);
  GetLog().Info("Catalogue " + Owner().Name() + ": bought " + entry->Name + " for " + std::to_string(price) +
                " coins");
}

}  // namespace mc
