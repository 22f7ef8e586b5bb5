// SelectionCatalogue: what the robot, car and animal catalogues share: browsing one entry at a time, its
// lock state, buying it with coins and storing the entry on view as the selection.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/runtime/Component.h"

namespace mc {

class CatalogueEntry;
class Image;
class MainMenu;
class Text;

class SelectionCatalogue : public Component {
 public:
  Ref<GameObject> NextButton;  // leads on to the next step; hidden while the entry on view is locked
  Ref<GameObject> BackButton;
  Ref<GameObject> Locked;
  Ref<GameObject> PreviousItemButton;
  Ref<GameObject> NextItemButton;
  Ref<GameObject> NoCashWindow;
  Ref<GameObject> BuySingleItemButton;
  Ref<MainMenu> MainMenuController;
  int CurrentIndex = 0;

  // Locked: hide NextButton, show the buy button and the lock. Unlocked: the reverse.
  void LockedItem(bool Status);
  void NextItem();
  void PreviousItem();
  void ResetList();
  // Unlocks the entry on view for its price; an unlocked entry costs nothing again.
  void Buy();

  int EntryCount() const;
  CatalogueEntry* CurrentEntry() const;

 protected:
  struct View {
    Text* name = nullptr;
    std::array<Image*, 4> bars{};
    Text* price = nullptr;
  };
  virtual int Count() const = 0;
  virtual CatalogueEntry* Entry(int index) const = 0;
  virtual GameObject* Model(int index) const = 0;
  virtual View GetView() const = 0;
  virtual const char* SelectionKey() const = 0;
  virtual std::string PriceText(int price) const { return "$ " + std::to_string(price); }
  // False for a catalogue that shows every entry on one shared model.
  virtual bool ActivatesModels() const { return true; }
  virtual void EntryShown(int /*index*/) {}

  // Shows the entry at CurrentIndex and stores it as the selection.
  void UpdateEntry();

 private:
  void ShowModel(int index, bool shown) const;
};

// A catalogue whose entries (all of one stats type) and models are two lists aligned by index, under the
// names each catalogue gives them.
template <class Stats>
class StatsCatalogue : public SelectionCatalogue {
 protected:
  virtual const std::vector<Ref<Stats>>& EntryList() const = 0;
  virtual const std::vector<Ref<GameObject>>& ModelList() const = 0;

  int Count() const final { return static_cast<int>(EntryList().size()); }
  CatalogueEntry* Entry(int index) const final { return EntryList()[static_cast<std::size_t>(index)].Get(); }
  // An entry without a model of its own shows none.
  GameObject* Model(int index) const final {
    const std::vector<Ref<GameObject>>& models = ModelList();
    return index >= 0 && index < static_cast<int>(models.size()) ? models[static_cast<std::size_t>(index)].Get()
                                                                 : nullptr;
  }
};

}  // namespace mc
