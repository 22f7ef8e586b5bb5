// SoldierMotion: tells the soldier's animation how fast its navigation agent is moving, so it runs or idles.
#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class Animator;
class NavMeshAgent;

class SoldierMotion : public Component {
 public:
  void OnUpdate() override;

 private:
  // Found once: a look-up by type tries every component of the soldier each frame.
  Ref<Animator> animator_;
  Ref<NavMeshAgent> agent_;
};

}  // namespace mc
