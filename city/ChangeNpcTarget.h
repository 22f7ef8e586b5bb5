// ChangeNpcTarget: keeps a package-driven enemy aimed at whichever body the player uses now.
#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Ref.h"

namespace mc {

class NpcBehaviour;

class ChangeNpcTarget : public Component {
 public:
  // Raised by GameManager at the end of its form changes.
  inline static Event<> OnNpcTargetChange;

  Ref<NpcBehaviour> AI;  // the package AI on the same enemy; found on creation when content leaves it unset

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

  // The AI's target becomes GameManager's ActivePlayer.
  void ChangeTarget();
};

}  // namespace mc
