// DemoEnemies: a test panel that shows or hides a group of enemies and swaps its two buttons.
#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class GameObject;

class DemoEnemies : public Component {
 public:
  Ref<GameObject> Enemies;
  Ref<GameObject> ActivateButton;
  Ref<GameObject> DeactivateButton;

  void ActivateEnemies(bool State);
};

}  // namespace mc
