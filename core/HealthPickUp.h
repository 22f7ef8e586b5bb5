// HealthPickUp: the one health item of the scene, dropped where things die (GameManager places it). Walking
// into it heals; left alone it vanishes after AutoDestructTime.
#pragma once

#include "platform/runtime/Component.h"

namespace mc {

class HealthPickUp : public Component {
 public:
  bool PickedUp = false;
  int HealthPoints = 250;
  float AutoDestructTime = 15.0f;  // game seconds a dropped pickup waits
  float _AutoDestructSaveTime = 0.0f;

  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter(Collider& other) override;
  void AutoDestruct();
};

}  // namespace mc
