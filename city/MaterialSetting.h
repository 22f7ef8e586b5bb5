// MaterialSetting: paints the gameplay scene's player forms in the looks chosen in the catalogues.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/runtime/Component.h"

namespace mc {

class Material;

// Our looks are colours rather than textures: each variation list holds one "_Color" per catalogue entry.
// A stored index outside its list falls back to entry 0 with a log line; a missing material is skipped.
class MaterialSetting : public Component {
 public:
  std::shared_ptr<Material> RobotMeterialHead, RobotMeterialChest;
  std::shared_ptr<Material> CarsMeterial;
  std::shared_ptr<Material> mainBody, mainWings;
  std::shared_ptr<Material> gorillaMaterial;
  std::vector<Vec4> VeriationRobotHead, VeriationRobotChest;
  std::vector<Vec4> VeriationVehicle;
  std::vector<Vec4> VeriationHorseBody, VeriationHorseWings;
  std::vector<Vec4> gorillaTexture;

  void OnCreate() override;

  // The stored index at `key` when it lies inside a list of `count` entries, else 0 (logged).
  static int SelectedIndex(class PrefStore& prefs, Log& log, const std::string& key, std::size_t count);
};

}  // namespace mc
