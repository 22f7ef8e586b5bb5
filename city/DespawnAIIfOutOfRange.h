// DespawnAIIfOutOfRange: withdraws a roaming enemy that fell too far behind the player and tells the spawner.
#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class GameObject;

class DespawnAIIfOutOfRange : public Component {
 public:
  static constexpr float kCheckInterval = 3.0f;  // seconds, first check included

  Ref<GameObject> playerTransform;  // cached active player body
  bool despawned = false;           // cleared by the spawner when it reuses the enemy
  float despawnDistance = 120.0f;   // metres

  void OnEnable() override;
  void OnDisable() override;

  void DespawnIfOutOfRange();
};

}  // namespace mc
