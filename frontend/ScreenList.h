// ScreenList: reports a front-end scene's shown windows to traces as "screens", with any ad window on top.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Component.h"

namespace mc {

class ScreenList : public Component {
 public:
  std::vector<Ref<GameObject>> windows;

  void OnCreate() override;
  void OnDestroy() override;
  std::vector<std::string> Shown() const;

 private:
  std::shared_ptr<const int> owner_ = std::make_shared<const int>(0);
};

// The preference-store debug commands "pref-set KEY VALUE" and "pref-get KEY", for every scene.
void RegisterPrefCommands(class Engine& engine);

}  // namespace mc
