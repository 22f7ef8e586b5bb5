// CharacterHitDetector: a civilian's bump reaction. The player touching it knocks it over (through its
// HumanAI) with a pain line; the reaction lasts 120 rendered frames, and touches meanwhile are ignored.
#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class HumanAI;

class CharacterHitDetector : public Component {
 public:
  static constexpr int kReactionFrames = 120;

  Ref<HumanAI> AI;
  bool Once = false;
  int AnimationFrameCounter = 0;
  bool isMale = true;

  void OnTriggerEnter(Collider& other) override;
  void OnUpdate() override;
  // A reaction cut short by death or by the civilian turning hostile ends there, so the civilian can be
  // bumped again once it walks again.
  void OnDisable() override {
    Once = false;
    AnimationFrameCounter = 0;
  }
};

}  // namespace mc
