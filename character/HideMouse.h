// HideMouse: keeps the desktop cursor locked and hidden during play; Escape frees it and locks it again,
// and a shown pointer screen frees it until it closes.
#pragma once

#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class GameObject;

class HideMouse : public Component {
 public:
  bool MouseToggle = false;  // true: cursor locked and hidden
  // Screens answered with the pointer: while any of them is shown the cursor is free.
  std::vector<Ref<GameObject>> pointerScreens;

  void OnStart() override;
  void OnUpdate() override;

 private:
  void ApplyLock();
};

}  // namespace mc
