// QuestPlayer: the quest marker's trigger. Reaching it starts the fight of the running quest.
#pragma once

#include "platform/runtime/Component.h"

namespace mc {

class QuestPlayer : public Component {
 public:
  bool Once = false;  // reached since it was last shown

  void OnTriggerEnter(Collider& other) override;
  void OnDisable() override;
};

}  // namespace mc
