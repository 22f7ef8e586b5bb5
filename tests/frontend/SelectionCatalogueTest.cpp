// A small robot catalogue: browsing with wrap-around, the lock state, buying at, below and after the price,
// unlocks that survive a restart (also with OverRideKeyIndexing), and one-entry and empty catalogues.
#include "frontend/RobotSelection.h"

#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/PlayerPrefsKeys.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/support/HeadlessWorld.h"

namespace mc {
namespace {

namespace keys = PlayerPrefsKeys;

// Builds a small robot catalogue from a list of prices and tests browsing, buying and stored
// unlocks on it. Start saves the list and loads the scene; the scene's builder then reads that
// list, creates the entries and points robots_ at the new component. A second Start works as a
// restart, because the scene is rebuilt while the preferences stay. The last test wires the car
// and animal catalogues by hand in a plain world instead.
struct CatalogueEntryPlan {
  int price;
  bool override_key;
};

class SelectionCatalogueTest : public testing::Test {
 protected:
  SelectionCatalogueTest() {
    // The builder runs at load time, not here, so it sees the entries that Start has stored by
    // then.
    world_.engine.RegisterScene(7, "Catalogue", [this](Scene& scene) { Build(scene); });
  }
  void Build(Scene& scene) {
    GameObject& o = scene.CreateObject("Catalogue");
    robots_ = &o.AddComponent<RobotSelection>();
    auto window = [&scene](const char* name, bool active) {
      GameObject& w = scene.CreateObject(name);
      w.SetActive(active);
      return w.GetRef();
    };
    // The buttons start in the state for an owned entry; the first update corrects them if needed.
    robots_->NextButton = window("SelectButton", true);
    robots_->BuySingleItemButton = window("BuyButton", false);
    robots_->Locked = window("Locked", false);
    robots_->NoCashWindow = window("NoCashWindow", false);
    robots_->PriceTag = RefOf(scene.CreateObject("PriceTag").AddComponent<Text>());
    robots_->RobotNameText = RefOf(scene.CreateObject("Name").AddComponent<Text>());
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      GameObject& e = scene.CreateObject("Entry" + std::to_string(i));
      RobotStats& stats = e.AddComponent<RobotStats>();
      stats.Index = static_cast<int>(i);
      stats.Name = "R" + std::to_string(i);
      stats.UnlockPrice = entries_[i].price;
      // A price of 0 marks the entry as owned from the start.
      stats.DefaultUnlockedItem = entries_[i].price == 0;
      stats.OverRideKeyIndexing = entries_[i].override_key;
      // Normally the index is appended, so entry 2 is stored as RobotUnlocked2. With the override
      // the key is used as it stands, so it has to be unique by itself.
      stats.Key = entries_[i].override_key ? "SpecialRobot" : "RobotUnlocked";
      // Data and models are parallel lists: position i in one belongs to position i in the other.
      robots_->RobotsData.push_back(RefOf(stats));
      robots_->RobotCharacters.push_back(window(("Model" + std::to_string(i)).c_str(), false));
    }
  }
  RobotSelection& Start(std::vector<CatalogueEntryPlan> entries) {
    // Has to come before the load, which reads it. References from an earlier Start belong to the
    // old scene.
    entries_ = std::move(entries);
    world_.engine.LoadScene(7);
    world_.Step();
    robots_->UpdateRobot();
    return *robots_;
  }
  // The windows and models here have no parent, so their own active flag is enough. An empty
  // reference counts as hidden.
  bool Shown(const Ref<GameObject>& o) { return o && o->ActiveSelf(); }
  int Coins() { return world_.engine.Prefs().GetInt(keys::kCoins); }

  test::HeadlessWorld world_;
  std::vector<CatalogueEntryPlan> entries_;
  RobotSelection* robots_ = nullptr;
};

TEST_F(SelectionCatalogueTest, BrowsingWrapsBothWaysAndStoresTheEntryOnViewLockedOrNot) {
  RobotSelection& robots = Start({{0, false}, {500, false}, {900, false}});
  EXPECT_TRUE(Shown(robots.RobotCharacters[0]));
  EXPECT_TRUE(Shown(robots.NextButton));
  // One back from index 0 of three gives 2, and one forward from there gives 0 again.
  robots.PreviousItem();
  EXPECT_EQ(robots.CurrentIndex, 2);
  EXPECT_FALSE(Shown(robots.RobotCharacters[0]));
  EXPECT_TRUE(Shown(robots.RobotCharacters[2]));
  // Browsing alone stores the selection, even though this entry is still locked.
  EXPECT_EQ(world_.engine.Prefs().GetInt(keys::kSelectedRobot), 2);
  EXPECT_FALSE(Shown(robots.NextButton));
  EXPECT_TRUE(Shown(robots.BuySingleItemButton));
  EXPECT_TRUE(Shown(robots.Locked));
  EXPECT_EQ(robots.PriceTag->GetText(), "$ 900");
  robots.NextItem();
  EXPECT_EQ(robots.CurrentIndex, 0);
  robots.ResetList();
  for (const Ref<GameObject>& model : robots.RobotCharacters) EXPECT_FALSE(Shown(model));
}

TEST_F(SelectionCatalogueTest, BuyingChargesThePriceOnceAndOneCoinShortChangesNothing) {
  RobotSelection& robots = Start({{0, false}, {500, false}, {700, false}});
  // 1199 - 700 leaves 499, exactly one coin short of the 500 entry tried next.
  world_.engine.Prefs().SetInt(keys::kCoins, 1199);
  robots.NextItem();
  robots.NextItem();  // 700
  robots.Buy();
  EXPECT_EQ(Coins(), 499);
  EXPECT_TRUE(robots.RobotsData[2]->IsUnlocked);
  EXPECT_EQ(world_.engine.Prefs().GetInt("RobotUnlocked2"), 1);
  EXPECT_FALSE(Shown(robots.BuySingleItemButton));
  EXPECT_TRUE(Shown(robots.NextButton));
  robots.Buy();  // a second press where the button was
  EXPECT_EQ(Coins(), 499);

  robots.PreviousItem();  // 500, one coin short
  robots.Buy();
  EXPECT_TRUE(Shown(robots.NoCashWindow));
  EXPECT_EQ(Coins(), 499);
  EXPECT_FALSE(robots.RobotsData[1]->IsUnlocked);
  // A refused purchase writes no key at all, not even a 0.
  EXPECT_FALSE(world_.engine.Prefs().HasKey("RobotUnlocked1"));
  EXPECT_TRUE(Shown(robots.Locked));

  world_.engine.Prefs().SetInt(keys::kCoins, 500);  // exactly the price
  robots.Buy();
  EXPECT_EQ(Coins(), 0);
  EXPECT_TRUE(robots.RobotsData[1]->IsUnlocked);
  EXPECT_EQ(world_.engine.Prefs().GetInt(keys::kSelectedRobot), 1);
}

TEST_F(SelectionCatalogueTest, UnlocksSurviveARestartWithAndWithoutTheOverriddenKey) {
  Start({{0, false}, {100, false}, {100, true}});
  // Enough for exactly two purchases at 100, one for each kind of key.
  world_.engine.Prefs().SetInt(keys::kCoins, 200);
  robots_->NextItem();
  robots_->Buy();
  robots_->NextItem();
  robots_->Buy();
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(world_.engine.Prefs().GetInt("SpecialRobot"), 1);
  EXPECT_FALSE(world_.engine.Prefs().HasKey("SpecialRobot2"));

  RobotSelection& again = Start({{0, false}, {100, false}, {100, true}});
  // These are new entry objects, so their unlocked state must have come from the preferences.
  EXPECT_TRUE(again.RobotsData[1]->IsUnlocked);
  EXPECT_TRUE(again.RobotsData[2]->IsUnlocked);
  again.NextItem();
  again.NextItem();
  // Buying an owned entry with 0 coins neither charges nor takes the select button away.
  again.Buy();
  EXPECT_EQ(Coins(), 0);
  EXPECT_TRUE(Shown(again.NextButton));
}

TEST_F(SelectionCatalogueTest, OneEntryStaysOnItsModelAndAnEmptyCatalogueDoesNothing) {
  RobotSelection& one = Start({{0, false}});
  // With one entry the old and the new model are the same object, so hiding the old one after
  // showing the new would leave nothing on view.
  one.NextItem();
  EXPECT_EQ(one.CurrentIndex, 0);
  EXPECT_TRUE(Shown(one.RobotCharacters[0]));
  one.PreviousItem();
  EXPECT_EQ(one.CurrentIndex, 0);
  EXPECT_TRUE(Shown(one.RobotCharacters[0]));

  // An index outside the catalogue, so any write by the empty one would be noticed.
  world_.engine.Prefs().SetInt(keys::kSelectedRobot, 5);
  RobotSelection& none = Start({});
  none.NextItem();
  none.PreviousItem();
  none.Buy();
  none.UpdateRobot();
  EXPECT_EQ(none.CurrentIndex, 0);
  EXPECT_EQ(world_.engine.Prefs().GetInt(keys::kSelectedRobot), 5);  // nothing shown, nothing stored
}

// Two car-like entries (free, then 300 coins) wired to a catalogue's own text, bars, price tag and models.
void SelectionWireVehicles(test::HeadlessWorld& world, Ref<Text>& name, const std::array<Ref<Image>*, 4>& bars,
                           Ref<Text>& price, std::vector<Ref<GameObject>>& models, std::vector<Ref<CarStats>>& data) {
  name = RefOf(world.Create("Name").AddComponent<Text>());
  price = RefOf(world.Create("PriceTag").AddComponent<Text>());
  // The pointers lead to the controller's own members, so one helper can fill either catalogue.
  for (Ref<Image>* bar : bars) *bar = RefOf(world.Create("Bar").AddComponent<Image>());
  for (int i = 0; i < 2; ++i) {
    CarStats& stats = world.Create("Entry").AddComponent<CarStats>();
    stats.Index = i;
    stats.Name = "V" + std::to_string(i);
    stats.Key = "VehicleUnlocked";
    // Gives 0 for the first entry, which is owned, and 300 for the second.
    stats.UnlockPrice = 300 * i;
    stats.DefaultUnlockedItem = i == 0;
    // Speed is 0.1 for the first entry and 0.5 for the second. Within each entry the four values
    // differ, so bars wired in the wrong order would show.
    stats.Speed = 0.1f + 0.4f * static_cast<float>(i);
    stats.Handling = 0.2f;
    stats.Braking = 0.3f;
    stats.Fuel = 0.4f;
    data.push_back(RefOf(stats));
    GameObject& model = world.Create("Model");
    model.SetActive(false);
    models.push_back(model.GetRef());
  }
}

// The car and animal catalogues each show the entry on their own text, bars and price tag (the animals' price
// reads "BUY $"), turn on their own model and store their own selection.
TEST(SelectionVehicleCatalogueTest, CarsAndAnimalsShowTheEntryOnTheirOwnViewAndStoreTheirOwnSelection) {
  test::HeadlessWorld world;
  CarSelectionController& cars = world.Create("Cars").AddComponent<CarSelectionController>();
  AnimalSelectionController& animals = world.Create("Animals").AddComponent<AnimalSelectionController>();
  SelectionWireVehicles(world, cars.CarNameText,
                        {&cars.SpeedFiller, &cars.HandlingFiller, &cars.BrakingFiller, &cars.FuelFiller}, cars.PriceTag,
                        cars.CarCharacters, cars.CarsData);
  SelectionWireVehicles(world, animals.AnimalNameText,
                        {&animals.SpeedFiller, &animals.HandlingFiller, &animals.BrakingFiller, &animals.FuelFiller},
                        animals.PriceTag, animals.AnimalsCharacters, animals.AnimalsData);
  world.Step();
  // Cars move on to entry 1 while animals stay on entry 0, so a shared selection or view would
  // show up in the checks below.
  cars.UpdateCar();
  cars.NextItem();
  animals.UpdateAnimal();

  EXPECT_EQ(cars.CarNameText->GetText(), "V1");
  EXPECT_EQ(cars.PriceTag->GetText(), "$ 300");
  EXPECT_FLOAT_EQ(cars.SpeedFiller->FillAmount(), 0.5f);
  EXPECT_FLOAT_EQ(cars.FuelFiller->FillAmount(), 0.4f);
  EXPECT_FALSE(cars.CarCharacters[0]->ActiveSelf());
  EXPECT_TRUE(cars.CarCharacters[1]->ActiveSelf());
  EXPECT_EQ(world.engine.Prefs().GetInt(keys::kSelectedCar), 1);

  EXPECT_EQ(animals.AnimalNameText->GetText(), "V0");
  EXPECT_FLOAT_EQ(animals.SpeedFiller->FillAmount(), 0.1f);
  EXPECT_FLOAT_EQ(animals.BrakingFiller->FillAmount(), 0.3f);
  EXPECT_TRUE(animals.AnimalsCharacters[0]->ActiveSelf());
  EXPECT_FALSE(animals.AnimalsCharacters[1]->ActiveSelf());
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(world.engine.Prefs().GetInt(keys::kSelectedAnimal, -1), 0);
  // With two entries, going back from 0 wraps to 1, the priced one.
  animals.PreviousItem();
  EXPECT_EQ(animals.PriceTag->GetText(), "BUY $ 300");
  EXPECT_EQ(world.engine.Prefs().GetInt(keys::kSelectedAnimal), 1);
}

}  // namespace
}  // namespace mc
