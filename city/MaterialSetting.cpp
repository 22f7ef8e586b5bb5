/*
 * Reads three stored choices (robot, car, animal) once, when the component is created, and colours
 * the player's materials with them. SelectedIndex checks a stored number against one list, and
 * MaterialSettingPaint checks it again against the list it is given. The second check matters
 * because one index serves several lists, which need not be equally long.
 */
#include "city/MaterialSetting.h"

#include "core/PlayerPrefsKeys.h"
#include "platform/render/Material.h"
#include "platform/runtime/Engine.h"

namespace mc {
namespace {

void MaterialSettingPaint(const std::shared_ptr<Material>& material, const std::vector<Vec4>& looks, int index) {
  if (!material || looks.empty()) return;
  // A negative index becomes a huge unsigned number, so it falls back to entry 0 just as index 4
  // does in a list of 3.
  material->SetColor(looks[static_cast<std::size_t>(index) < looks.size() ? static_cast<std::size_t>(index) : 0]);
}

}  // namespace

int MaterialSetting::SelectedIndex(PrefStore& prefs, Log& log, const std::string& key, std::size_t count) {
  const int value = prefs.GetInt(key, 0);
  if (value >= 0 && static_cast<std::size_t>(value) < count) return value;
  // An empty list with a stored 0 is the plain default and stays quiet; a stored 2 with an empty
  // list is logged.
  if (count > 0 || value != 0)
    log.Warning("MaterialSetting: " + key + " " + std::to_string(value) + " is not one of the " +
                std::to_string(count) + " looks; using 0");
  return 0;
}

void MaterialSetting::OnCreate() {
  namespace keys = PlayerPrefsKeys;
  PrefStore& prefs = GetEngine().Prefs();
  Log& log = GetLog();
  const int robot = SelectedIndex(prefs, log, keys::kSelectedRobot, VeriationRobotChest.size());
  const int car = SelectedIndex(prefs, log, keys::kSelectedCar, VeriationVehicle.size());
  // The body list decides the index for the wings and the gorilla too.
  const int animal = SelectedIndex(prefs, log, keys::kSelectedAnimal, VeriationHorseBody.size());
  MaterialSettingPaint(RobotMeterialHead, VeriationRobotHead, robot);
  MaterialSettingPaint(RobotMeterialChest, VeriationRobotChest, robot);
  MaterialSettingPaint(CarsMeterial, VeriationVehicle, car);
  MaterialSettingPaint(mainBody, VeriationHorseBody, animal);
  MaterialSettingPaint(mainWings, VeriationHorseWings, animal);
  MaterialSettingPaint(gorillaMaterial, gorillaTexture, animal);
}

}  // namespace mc
