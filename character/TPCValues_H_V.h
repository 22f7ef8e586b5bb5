// TPCValues_H_V: on enable, turns the robot toward this object (a shooting spot looking at the enemies).
#pragma once

#include "platform/runtime/Component.h"

namespace mc {

class TPCValues_H_V : public Component {
 public:
  // Angles for the cover shooter camera; that camera is not part of the game yet, so they are only kept.
  float HValu = 0.0f;
  float VValu = 0.0f;

  void OnEnable() override;
};

}  // namespace mc
