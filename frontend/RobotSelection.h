// The robot, car and animal catalogues (and their unused "New" variants) over the shared catalogue logic.
#pragma once

#include <memory>
#include <vector>

#include "frontend/RobotStats.h"
#include "frontend/SelectionCatalogue.h"
#include "platform/render/Material.h"

namespace mc {

// Names the robot lists and widgets and hands them to the shared logic through the overrides
// below. RobotsData[i] and RobotCharacters[i] must describe the same robot, since they are paired
// by index alone.
class RobotSelection : public StatsCatalogue<RobotStats> {
 public:
  // The shared browsing and buying code does not touch these three objects.
  Ref<GameObject> RobotSelectionWindow;
  Ref<GameObject> RobotSelectionCamera;
  Ref<GameObject> Robots;
  std::vector<Ref<GameObject>> RobotCharacters;
  std::vector<Ref<RobotStats>> RobotsData;
  Ref<Text> RobotNameText;
  Ref<Image> PowerFiller, DamageFiller, RangeFiller, ReloadFiller;
  Ref<Text> PriceTag;

  // Public way in to the protected UpdateEntry, for redrawing after CurrentIndex was set from
  // outside or ResetList was called.
  void UpdateRobot() { UpdateEntry(); }

 protected:
  const std::vector<Ref<RobotStats>>& EntryList() const override { return RobotsData; }
  const std::vector<Ref<GameObject>>& ModelList() const override { return RobotCharacters; }
  // The fillers must keep the order of RobotStats::Bars(), because UpdateEntry matches bar to
  // value by position. A widget that is not set arrives as null and is skipped.
  View GetView() const override {
    return {RobotNameText.Get(), {PowerFiller.Get(), DamageFiller.Get(), RangeFiller.Get(), ReloadFiller.Get()},
            PriceTag.Get()};
  }
  // The preference holds a list index and not a name, so reordering RobotsData changes which robot
  // a stored number means.
  const char* SelectionKey() const override { return "SelectedRobot"; }
};

class CarSelectionController : public StatsCatalogue<CarStats> {
 public:
  Ref<GameObject> CarSelectionWindow;
  Ref<GameObject> CarSelectionCamera;
  Ref<GameObject> Cars;
  std::vector<Ref<GameObject>> CarCharacters;
  std::vector<Ref<CarStats>> CarsData;
  Ref<Text> CarNameText;
  Ref<Image> SpeedFiller, HandlingFiller, BrakingFiller, FuelFiller;
  Ref<Text> PriceTag;

  void UpdateCar() { UpdateEntry(); }

 protected:
  const std::vector<Ref<CarStats>>& EntryList() const override { return CarsData; }
  const std::vector<Ref<GameObject>>& ModelList() const override { return CarCharacters; }
  // Same order as CarStats::Bars(): speed, handling, braking, fuel.
  View GetView() const override {
    return {CarNameText.Get(), {SpeedFiller.Get(), HandlingFiller.Get(), BrakingFiller.Get(), FuelFiller.Get()},
            PriceTag.Get()};
  }
  const char* SelectionKey() const override { return "SelectedCar"; }
};

// Animals reuse CarStats and its four bars; what differs from the cars is the lists, the selection
// key and the price text.
class AnimalSelectionController : public StatsCatalogue<CarStats> {
 public:
  Ref<GameObject> AnimalSelectionWindow;
  Ref<GameObject> AnimalSelectionCamera;
  Ref<GameObject> Animals;
  std::vector<Ref<GameObject>> AnimalsCharacters;
  std::vector<Ref<CarStats>> AnimalsData;
  Ref<Text> AnimalNameText;
  Ref<Image> SpeedFiller, HandlingFiller, BrakingFiller, FuelFiller;
  Ref<Text> PriceTag;

  void UpdateAnimal() { UpdateEntry(); }

 protected:
  const std::vector<Ref<CarStats>>& EntryList() const override { return AnimalsData; }
  const std::vector<Ref<GameObject>>& ModelList() const override { return AnimalsCharacters; }
  View GetView() const override {
    return {AnimalNameText.Get(), {SpeedFiller.Get(), HandlingFiller.Get(), BrakingFiller.Get(), FuelFiller.Get()},
            PriceTag.Get()};
  }
  const char* SelectionKey() const override { return "SelectedAnimal"; }
  // A price of 500 reads "BUY $ 500" here and "$ 500" in the robot and car catalogues.
  std::string PriceText(int price) const override { return "BUY $ " + std::to_string(price); }
};

// Variants nothing refers to; the two vehicle ones behave exactly like their counterparts.
class CarSelectionControllerNew : public CarSelectionController {};
class AnimalSelectionControllerNew : public AnimalSelectionController {};

// Every robot on one shared model: browsing swaps the head and body textures instead of the model.
class RobotSelectionNew : public RobotSelection {
 public:
  std::shared_ptr<Material> robotHead;
  std::shared_ptr<Material> robotBody;
  // Both lists are indexed like RobotsData, one texture for each robot.
  std::vector<TextureId> robotHeadTexture;
  std::vector<TextureId> robotBodyTexture;

 protected:
  // This stops only the switching on of models. NextItem, PreviousItem and ResetList still switch
  // off what RobotCharacters lists, so the shared model must not be in that list.
  bool ActivatesModels() const override { return false; }
  void EntryShown(int index) override;
};

}  // namespace mc
