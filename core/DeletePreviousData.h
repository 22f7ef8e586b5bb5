// DeletePreviousData: records the app version in the store and notes a fresh install or an update.
#pragma once

#include <string>

#include "core/GameVersion.h"
#include "platform/runtime/Component.h"

namespace mc {

// Progress is never wiped here: an update keeps coins, unlocks and quests and only records the new version.
class DeletePreviousData : public Component {
 public:
  std::string AppVersion = kGameVersion;  // tests and tools may pose as another build

  void OnEnable() override;
};

}  // namespace mc
