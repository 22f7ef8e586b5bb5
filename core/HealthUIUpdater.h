// HealthUIUpdater: a health bar fed by the Health component of its own object.
#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class Health;
class Image;

namespace KVL {

class HealthUIUpdater : public Component {
 public:
  Ref<Health> health;
  Ref<Image> healthUI;

  void OnStart() override;
  void OnLateUpdate() override;
};

}  // namespace KVL
}  // namespace mc
