// HitDetectorCivilian and CivilianHitDetection: a navigation-agent civilian's stagger. The first knock of
// the robot on one of its body parts stops its animation, its AI and its agent; the animation comes back
// 2 s later. A civilian staggers at its first knock only.
#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

// On the civilian's root.
class HitDetectorCivilian : public Component {
 public:
  bool ColliderMutex = false;  // set once the civilian has been knocked
};

// On a body part of the civilian (with its own physics body, so the knock reaches it).
class CivilianHitDetection : public Component {
 public:
  static constexpr float kRestoreDelay = 2.0f;

  Ref<HitDetectorCivilian> hitDetector;
  bool RESET = false;

  void OnCollisionEnter(const Collision& collision) override;
  void RestoreFromHit();

 private:
  bool warned_ = false;
};

}  // namespace mc
