// CollectibleQuestItem: the item a collect quest's last enemy drops. Picking it up may start the delivery.
#pragma once

#include "platform/runtime/Component.h"

namespace mc {

class CollectibleQuestItem : public Component {
 public:
  bool once = false;
  bool DeliverItem = false;  // picking it up starts the delivery step

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace mc
