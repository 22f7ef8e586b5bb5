// MapPointer: the player's marker on the maps, and its short win sparkle.
#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class GameObject;

class MapPointer : public Component {
 public:
  inline static Ref<MapPointer> Instance;

  Ref<GameObject> winParticle;

  void OnCreate() override;
  void OnDestroy() override;
  void WinParticle();
  void Hide();
};

}  // namespace mc
